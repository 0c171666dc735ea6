// The PC's mouse driver: services 0-9 through request and reply records, as the games call them.
#pragma once
#include <cstdint>

namespace pc {

struct WordRegs {
    std::uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct ByteRegs {
    std::uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union Regs {
    WordRegs x;
    ByteRegs h;
};
struct SegRegs {
    std::uint16_t es, cs, ss, ds;
};

// Runs mouse service in.x.ax. Service 9 takes its 32 mask words (16 screen mask, 16 cursor
// mask) from `masks`. Services 3, 5 and 6 are input polls.
void mouse_service(const Regs& in, Regs& out, const std::uint16_t* masks = nullptr);

} // namespace pc

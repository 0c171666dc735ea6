// The PC's mouse driver: services 0-9 over the machine's mouse state. The frontend, the input
// script and the test hooks move the mouse and its button; the program asks at its polls.
#include "platform/mouse.h"

#include <algorithm>
#include <cstring>

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace pc {
namespace {

// The arrow a driver shows after a reset, until the program sets its own shape.
constexpr std::uint16_t default_arrow[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
    0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

void clamp_position(Machine& m) {
    m.mouse_x = std::clamp(m.mouse_x, m.min_x, m.max_x);
    m.mouse_y = std::clamp(m.mouse_y, m.min_y, m.max_y);
}

void reset_driver(Machine& m) {
    m.cursor_level = -1; // a reset hides the cursor
    m.min_x = 0;
    m.max_x = 639;
    m.min_y = 0;
    m.max_y = 479;
    m.mouse_x = 320;
    m.mouse_y = 240;
    m.press_count = m.release_count = 0;
    m.hot_x = m.hot_y = 0;
    std::memcpy(m.cursor_masks, default_arrow, sizeof default_arrow);
}

// A range request: the two values in either order, the position kept inside.
void set_range(std::int32_t& lo, std::int32_t& hi, int a, int b) {
    lo = std::min(a, b);
    hi = std::max(a, b);
}

// Press or release information of the left button: the count since the last request and where
// the last one happened. Other buttons are not tracked.
void button_info(const Machine& m, const Regs& in, Regs& out, std::int32_t& count, std::int32_t x,
                 std::int32_t y) {
    out.x.ax = std::uint16_t(m.buttons);
    out.x.bx = out.x.cx = out.x.dx = 0;
    if (in.x.bx != 0) return;
    out.x.bx = std::uint16_t(count);
    out.x.cx = std::uint16_t(x);
    out.x.dx = std::uint16_t(y);
    count = 0;
}

} // namespace

namespace rt {

void mouse_move(int x, int y) {
    Machine& m = machine();
    m.mouse_x = x;
    m.mouse_y = y;
    clamp_position(m);
}

void mouse_button(bool left_down) {
    Machine& m = machine();
    bool was = m.buttons & 1;
    if (left_down == was) return;
    if (left_down) {
        m.buttons |= 1;
        m.press_x = m.mouse_x;
        m.press_y = m.mouse_y;
        m.press_count++;
    } else {
        m.buttons &= ~1u;
        m.release_x = m.mouse_x;
        m.release_y = m.mouse_y;
        m.release_count++;
    }
}

} // namespace rt

void mouse_service(const Regs& in, Regs& out, const std::uint16_t* masks) {
    Machine& m = machine();
    int service = in.x.ax;
    if (service == 3 || service == 5 || service == 6) rt::input_poll(rt::Poll::mouse, true);
    out = in;
    if (!m.mouse_present) {
        // Without a driver the registers come back as they went in; a reset answers 0.
        if (service == 0) out.x.ax = 0;
        return;
    }
    auto s16 = [](std::uint16_t v) { return int(std::int16_t(v)); };
    switch (service) {
    case 0:
        reset_driver(m);
        out.x.ax = 0xFFFF;
        out.x.bx = 2;
        break;
    case 1:
        if (m.cursor_level < 0) m.cursor_level++;
        break;
    case 2:
        m.cursor_level--;
        break;
    case 3:
        out.x.bx = std::uint16_t(m.buttons);
        out.x.cx = std::uint16_t(m.mouse_x);
        out.x.dx = std::uint16_t(m.mouse_y);
        break;
    case 4:
        rt::mouse_move(s16(in.x.cx), s16(in.x.dx));
        break;
    case 5:
        button_info(m, in, out, m.press_count, m.press_x, m.press_y);
        break;
    case 6:
        button_info(m, in, out, m.release_count, m.release_x, m.release_y);
        break;
    case 7:
        set_range(m.min_x, m.max_x, s16(in.x.cx), s16(in.x.dx));
        clamp_position(m);
        break;
    case 8:
        set_range(m.min_y, m.max_y, s16(in.x.cx), s16(in.x.dx));
        clamp_position(m);
        break;
    case 9:
        m.hot_x = s16(in.x.bx);
        m.hot_y = s16(in.x.cx);
        if (masks) std::memcpy(m.cursor_masks, masks, sizeof m.cursor_masks);
        break;
    default:
        break;
    }
    // A scripted click ends once the program has seen the button down.
    if ((service == 3 || service == 5 || service == 6) && (m.buttons & 1)) m.asked_while_down = 1;
}

void set_mouse(int x, int y, bool left_down) {
    rt::mouse_move(x, y);
    rt::mouse_button(left_down);
}

} // namespace pc

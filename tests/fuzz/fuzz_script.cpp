// Fuzzes the input script's parser: any text is refused with its file and line, or becomes
// commands whose keys are 16-bit codes and whose waits are not negative.
#include <string>
#include <vector>

#include "fuzz.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    std::vector<pc::script::Command> cmds;
    std::string error;
    if (!pc::script::parse(text, "fuzz.kws", cmds, error)) {
        if (error.rfind("fuzz.kws:", 0) != 0) kwfuzz::fail("a refusal without its place: " + error);
        return 0;
    }
    for (const auto& c : cmds) {
        if (c.op == pc::script::Op::key && (c.a < 0 || c.a > 0xFFFF))
            kwfuzz::fail("a key code beyond 16 bits");
        if (c.op == pc::script::Op::wait && c.a < 0) kwfuzz::fail("a negative wait");
        if (c.op == pc::script::Op::shot && c.text.empty()) kwfuzz::fail("a shot without a file");
    }
    return 0;
}

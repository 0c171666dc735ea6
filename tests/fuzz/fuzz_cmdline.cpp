// Fuzzes the command line's parser: the input is split at line ends and zero bytes into the
// arguments after the program's name; the check starts nothing and must never crash.
#include <string>
#include <vector>

#include "fuzz.h"
#include "platform/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> args = {"kwplay"};
    std::string arg;
    for (std::size_t i = 0; i < size && args.size() < 64; i++) {
        char c = char(bytes[i]);
        if (c == '\n' || c == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int done = -1;
    std::string error = pc::rt::check_command_line(int(args.size()), argv.data(), done);
    if (done != -1 && done != 0)
        kwfuzz::fail("help or version with status " + std::to_string(done));
    (void)error;
    return 0;
}

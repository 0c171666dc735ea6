// The fuzzers' shared set-up: a scratch directory of their own and a program end that returns.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "fuzz.h"
#include "platform/program.h"
#include "platform/testing.h"

namespace kwfuzz {
namespace {

std::filesystem::path scratch;

void remove_scratch() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(scratch, ec);
}

} // namespace

void setup() {
    if (!scratch.empty()) return;
    // Memory-backed when the machine has it: every input is a few file writes and reads.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "kwfuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) fail("cannot make a scratch directory");
    scratch = tmpl;
    std::filesystem::current_path(scratch);
    std::atexit(remove_scratch);
    pc::start_for_test();
    pc::set_exit_handler([](int status) { throw ProgramEnd{status}; });
}

void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) fail(std::string("cannot write ") + name);
    if (size && std::fwrite(data, 1, size, f) != size) fail(std::string("short write of ") + name);
    std::fclose(f);
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

} // namespace kwfuzz

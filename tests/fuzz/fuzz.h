// What the fuzzers share: a private scratch directory to run the readers in, a program end that
// comes back to the fuzzer, and a check that stops the run with a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kwfuzz {

// Once per process: makes a fresh temporary directory the current one (removed at exit), and
// turns pc::exit into an exception of type ProgramEnd, so that a reader's fatal way out
// (leave graphics, message, exit 0) returns to the fuzzer.
void setup();
struct ProgramEnd {
    int status;
};
// Writes the bytes to `name` in the current directory.
void write_file(const char* name, const std::uint8_t* data, std::size_t size);
// A broken promise of a reader: prints it and aborts, which the fuzzer reports as a crash.
[[noreturn]] void fail(const std::string& what);

} // namespace kwfuzz

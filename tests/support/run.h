// Runs the built programs headless from the tests: a fresh copy of the game directory for each
// run, the input script, and what the run printed and traced.
#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kwtest {

// A private copy of the built game directory, removed when the test ends. `linked`: links to
// the built files in place of copies, for a test in this process that only reads them, so that
// what the game writes (the kept Solitaire deal) stays out of the directory every run copies.
class GameDir {
  public:
    explicit GameDir(bool linked = false);
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const; // "" when missing
    void remove(const std::string& name) const;

  private:
    std::filesystem::path dir_;
};

struct RunResult {
    int status = -1;   // exit status; 128 + signal when killed
    std::string out;   // standard output
    std::string err;   // standard error
    std::string trace; // the --trace file
};

// Runs `program` (default kwplay) from the game directory with --video=headless, the script and
// a trace, plus extra arguments. Killed after `timeout_s` seconds.
RunResult run(const GameDir& dir, const std::string& script,
              const std::vector<std::string>& args = {}, const std::string& program = "kwplay",
              int timeout_s = 120);

// The same for any program file `exe`, started in the directory `cwd` (the script, trace and
// output files are kept in `cwd` while it runs).
RunResult run_at(const std::filesystem::path& cwd, const std::string& exe,
                 const std::string& script, const std::vector<std::string>& args = {},
                 int timeout_s = 120);

// Copies the test program `name` (built from tests/programs/NAME.cpp) into the game directory,
// so that it can be run there or started there as a child program.
void add_test_program(const GameDir& dir, const std::string& name);

// Starts a program (args[0]: a path, or a name looked up on PATH) in `cwd`, with this process's
// environment plus `env_extra` ("NAME=value", each in place of a variable of its name), standard
// input from /dev/null and its outputs into the files named. Returns its pid, or -1 when it could
// not be started.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& cwd,
            const std::vector<std::string>& env_extra = {}, const std::string& out = "/dev/null",
            const std::string& err = "/dev/null");

// The build's folder of screenshots kept to look at (BUILD/tests/shots), made when missing.
std::filesystem::path shot_dir();
// Keeps the screenshot `shot` that a run left in `dir` as shot_dir()/name.
void keep_shot(const GameDir& dir, const std::string& shot, const std::string& name);

// The trace lines that contain `word` (e.g. "spawn", "sound").
std::vector<std::string> trace_lines(const std::string& trace, const std::string& word);

// Line n (from 1) of a text, "" past its end.
std::string line(const std::string& text, int n);

// The input script of what a test player did in process: each entry a key code, or a click
// (0x40000000 | x << 12 | y). Keys are given by their codes, so the program gets exactly the
// keys the player gave; a click has two ticks after it (a click and the next one in the same
// poll would hide the first), a key one.
std::string script_of(const std::vector<int>& log);

} // namespace kwtest

// Keeps the machine behind the PC: outside src/platform no source includes SDL, calls the C
// library's random numbers or clocks, sleeps, or starts processes.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

static bool is_ident(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// True when `code` includes SDL or calls one of the machine's own functions.
static bool touches_machine(const std::string& code) {
    if (code.find("#include") != std::string::npos && code.find("SDL") != std::string::npos)
        return true;
    static const char* calls[] = {"rand",    "srand",       "time",     "clock",  "usleep",
                                  "sleep",   "nanosleep",   "sleep_for", "system", "popen",
                                  "fork",    "vfork",       "posix_spawn", "posix_spawnp",
                                  "execv",   "execvp",      "execve",   "execl",  "execlp",
                                  "getenv"};
    for (const char* name : calls) {
        const std::string n = name;
        for (size_t at = code.find(n); at != std::string::npos; at = code.find(n, at + 1)) {
            if (at > 0 && is_ident(code[at - 1])) continue;
            size_t after = at + n.size();
            if (after < code.size() && is_ident(code[after])) continue;
            while (after < code.size() && code[after] == ' ') after++;
            if (after < code.size() && code[after] == '(') return true;
        }
    }
    return false;
}

TEST(Boundary, OnlyThePlatformTouchesTheMachine) {
    const fs::path src = fs::path(KW_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const auto& p = e.path();
        if (p.string().find("/src/platform/") != std::string::npos) continue;
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        files++;
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); n++)
            EXPECT_FALSE(touches_machine(line.substr(0, line.find("//"))))
                << p << ":" << n << ": " << line;
    }
    EXPECT_GT(files, 10);
}

TEST(Boundary, TheCheckCatchesMachineAccess) {
    for (const char* bad : {"#include <SDL2/SDL.h>", "x = rand();", "srand(time(0));",
                            "system (\"copy\");", "execvp(a, b);", "std::this_thread::sleep_for(d);"})
        EXPECT_TRUE(touches_machine(bad)) << bad;
    for (const char* ok : {"pc::next_random();", "pc::ticks();", "int runtime = 0;",
                           "f(timer(1));", "operand(x)"})
        EXPECT_FALSE(touches_machine(ok)) << ok;
}

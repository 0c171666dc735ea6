// Keeps the machine behind the PC: outside src/platform no source includes SDL, the PC's
// internal headers or any of its headers but pc.h, calls the C library's random numbers or
// clocks, sleeps, or starts processes. (The compiler keeps the rest: src/platform/forbidden.h,
// tests/boundary/.)
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static bool is_ident(char c) {
    return std::isalnum((unsigned char)c) || c == '_';
}

// True when `code` includes SDL or calls one of the machine's own functions.
static bool touches_machine(const std::string& code) {
    if (code.find("#include") != std::string::npos && code.find("SDL") != std::string::npos)
        return true;
    static const char* calls[] = {"rand",   "srand",     "time",        "clock",        "usleep",
                                  "sleep",  "nanosleep", "sleep_for",   "system",       "popen",
                                  "fork",   "vfork",     "posix_spawn", "posix_spawnp", "execv",
                                  "execvp", "execve",    "execl",       "execlp",       "getenv",
                                  "fopen",  "signal"};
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

// True when `line` includes one of the PC's own headers, which only src/platform may use.
static bool includes_pc_internals(const std::string& line) {
    if (line.find("#include") == std::string::npos) return false;
    for (const char* h :
         {"machine.h", "runtime.h", "draw_state.h", "present.h", "keys.h", "script.h"})
        if (line.find(std::string("platform/") + h + "\"") != std::string::npos) return true;
    return false;
}

// True when `line` includes one of the PC's other headers on its own: a game includes the PC
// whole, as platform/pc.h, and never one of its internal headers.
static bool includes_part_of_pc(const std::string& line) {
    return line.find("#include \"platform/") != std::string::npos &&
           line.find("\"platform/pc.h\"") == std::string::npos && !includes_pc_internals(line);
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
        for (int n = 1; std::getline(in, line); n++) {
            EXPECT_FALSE(touches_machine(line.substr(0, line.find("//"))))
                << p << ":" << n << ": " << line;
            EXPECT_FALSE(includes_pc_internals(line)) << p << ":" << n << ": " << line;
            EXPECT_FALSE(includes_part_of_pc(line))
                << p << ":" << n << ": include platform/pc.h in its place: " << line;
        }
    }
    EXPECT_GT(files, 10);
}

TEST(Boundary, TheCheckCatchesMachineAccess) {
    for (const char* bad :
         {"#include <SDL2/SDL.h>", "x = rand();", "srand(time(0));", "system (\"copy\");",
          "execvp(a, b);", "std::this_thread::sleep_for(d);"})
        EXPECT_TRUE(touches_machine(bad)) << bad;
    for (const char* ok :
         {"pc::next_random();", "pc::ticks();", "int runtime = 0;", "f(timer(1));", "operand(x)"})
        EXPECT_FALSE(touches_machine(ok)) << ok;
}

TEST(Boundary, TheCheckCatchesThePCsOwnHeaders) {
    for (const char* bad : {"#include \"platform/machine.h\"", "#include \"platform/keys.h\"",
                            "#include \"platform/draw_state.h\"", "#include \"platform/script.h\""})
        EXPECT_TRUE(includes_pc_internals(bad)) << bad;
    for (const char* ok : {"#include \"platform/pc.h\"", "#include \"platform/keyboard.h\"",
                           "#include \"saver/idle.h\""})
        EXPECT_FALSE(includes_pc_internals(ok)) << ok;
    for (const char* part : {"#include \"platform/keyboard.h\"", "#include \"platform/memory.h\"",
                             "#include \"platform/datafile.h\" // the settings file"})
        EXPECT_TRUE(includes_part_of_pc(part)) << part;
    for (const char* ok : {"#include \"platform/pc.h\"", "#include \"platform/machine.h\"",
                           "#include \"saver/idle.h\"", "#include \"games/solitaire/rules.h\""})
        EXPECT_FALSE(includes_part_of_pc(ok)) << ok;
}

namespace {

// The layers of the game, lowest first: a module includes only modules of lower layers (and
// the PC, below them all). The games open the options pages, so the options lie below them.
const std::vector<std::vector<std::string>> layers = {
    {"settings"},
    {"sound"},
    {"saver"},
    {"table"},
    {"scores", "instructions", "opening"},
    {"options"},
    {"games/blackjack", "games/crazy8s", "games/matching", "games/pickup52", "games/solitaire",
     "games/thirtyone"},
    {"shell"},
};

int layer_of(const std::string& module) {
    for (size_t i = 0; i < layers.size(); i++)
        for (const auto& m : layers[i])
            if (m == module) return int(i);
    return -1;
}

// The module of a path below src/ ("games/crazy8s/crazy8s.h" -> "games/crazy8s").
std::string module_of(const std::string& path) {
    size_t slash = path.find('/');
    if (path.compare(0, 6, "games/") == 0) slash = path.find('/', 6);
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

} // namespace

TEST(Boundary, ModulesIncludeOnlyLowerLayers) {
    const fs::path src = fs::path(KW_SOURCE_DIR) / "src";
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), src).string();
        const std::string from = module_of(rel);
        if (from == "platform" || (e.path().extension() != ".cpp" && e.path().extension() != ".h"))
            continue;
        ASSERT_GE(layer_of(from), 0) << rel << ": a module with no layer; add it to the table";
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); n++) {
            if (line.rfind("#include \"", 0) != 0) continue;
            const std::string to = module_of(line.substr(10, line.find('"', 10) - 10));
            if (to == from || to == "platform" || to.empty()) continue;
            EXPECT_LT(layer_of(to), layer_of(from)) << rel << ":" << n << ": " << line;
        }
    }
}

namespace {

bool in_path(char c) {
    return is_ident(c) || c == '/' || c == '.' || c == '-';
}

// The paths below the repository's own folders that `text` names ("src/table/draw.cpp").
std::vector<std::string> paths_named(const std::string& text) {
    std::vector<std::string> found;
    for (const char* top : {"src/", "tests/", "web/", "bench/", "cmake/", "tools/", "dist/",
                            "data/", "assets/", "docs/"})
        for (size_t at = text.find(top); at != std::string::npos; at = text.find(top, at + 1)) {
            if (at > 0 && in_path(text[at - 1])) continue; // inside a longer path
            size_t end = at;
            while (end < text.size() && in_path(text[end])) end++;
            while (!is_ident(text[end - 1])) end--; // a full stop or a folder's slash
            found.push_back(text.substr(at, end - at));
        }
    return found;
}

} // namespace

// The README and the notes in docs/ name the code's files as they are: a file that moves takes
// its name in them along. A bench program is named by its source; NAME stands for any.
TEST(Boundary, TheDocsNameOnlyFilesThatExist) {
    const fs::path root = KW_SOURCE_DIR;
    std::vector<fs::path> docs = {root / "README.md"};
    for (const auto& e : fs::directory_iterator(root / "docs"))
        if (e.path().extension() == ".md") docs.push_back(e.path());
    int named = 0;
    for (const fs::path& doc : docs) {
        std::ifstream in(doc);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& p : paths_named(text.str())) {
            if (p.find("NAME") != std::string::npos) continue;
            named++;
            EXPECT_TRUE(fs::exists(root / p) || fs::exists(root / (p + ".cpp")))
                << doc.filename().string() << " names " << p;
        }
    }
    EXPECT_GT(named, 100); // the notes do name their files
}

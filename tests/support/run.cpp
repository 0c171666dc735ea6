// Runs the built programs headless from the tests.
#include "support/run.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Gives each test a private game directory, starts a program in it and collects what it leaves
// behind. run() goes through run_at(), which writes the script to a file, starts the program with
// spawn(), waits for it under a time limit and reads the outputs and the trace into a RunResult.
// The small functions at the end pick lines out of such texts, keep screenshots and turn a test
// player's log into a script. A GameDir must outlive the runs made in it, as its destructor
// deletes the directory.
extern char** environ;

namespace kwtest {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error; run_at() relies on this when a
// program ended before it made its trace.
static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

GameDir::GameDir(bool linked) {
    std::string tmpl = (fs::temp_directory_path() / "kwgame-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer,
    // and `tmpl` holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    for (const auto& e : fs::directory_iterator(KW_GAME_DIR))
        if (linked)
            fs::create_symlink(e.path(), dir_ / e.path().filename());
        else
            fs::copy(e.path(), dir_ / e.path().filename(), fs::copy_options::recursive);
}

GameDir::~GameDir() {
    std::error_code ec;
    // Tests may have taken write permission away; give it back so the copy can go.
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
        if (!e.is_symlink(ec)) // a link's own file is the built one
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator gives only what lies inside dir_, so the directory itself needs its own call;
    // its entries cannot be removed while it is not writable.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Links are removed as links; the built files they point to stay.
    fs::remove_all(dir_, ec);
}

void GameDir::write(const std::string& name, const std::string& contents) const {
    // Opening follows a link, so in a linked GameDir `name` must not be one of the built files,
    // which would be emptied and rewritten.
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string GameDir::read(const std::string& name) const {
    return slurp(dir_ / name);
}

void GameDir::remove(const std::string& name) const {
    fs::remove(dir_ / name);
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& cwd,
            const std::vector<std::string>& env_extra, const std::string& out,
            const std::string& err) {
    // An extra variable takes the place of one of the same name: with both, the child would
    // read the first, this process's own (which an earlier test may have set).
    auto name = [](const std::string& v) { return v.substr(0, v.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string v = *e;
        bool replaced = false;
        for (const std::string& x : env_extra) replaced |= name(x) == name(v);
        if (!replaced) env.push_back(v);
    }
    env.insert(env.end(), env_extra.begin(), env_extra.end());
    // argv and envp hold pointers into the strings of `a` and `env`, so neither vector may change
    // between here and the posix_spawnp call.
    std::vector<std::string> a = args;
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: the output files are opened before the
    // directory changes, so relative names for them count from this process's directory, not from
    // `cwd`.
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

RunResult run(const GameDir& dir, const std::string& script, const std::vector<std::string>& args,
              const std::string& program, int timeout_s) {
    return run_at(dir.path(), (dir.path() / program).string(), script, args, timeout_s);
}

RunResult run_at(const fs::path& cwd, const std::string& exe, const std::string& script,
                 const std::vector<std::string>& args, int timeout_s) {
    // The process id and a running number keep the names of two runs apart, even when they share
    // `cwd` or come from test processes running side by side.
    static int serial = 0;
    std::string tag = std::to_string(getpid()) + "-" + std::to_string(++serial);
    fs::path script_file = cwd / (".script-" + tag);
    fs::path trace_file = cwd / (".trace-" + tag);
    fs::path out_file = cwd / (".out-" + tag);
    fs::path err_file = cwd / (".err-" + tag);
    {
        // The inner block closes the stream, so the whole script is on disk before the program
        // starts.
        std::ofstream s(script_file);
        s << script;
    }
    std::vector<std::string> argv_s = {exe, "--video=headless", "--script=" + script_file.string(),
                                       "--trace=" + trace_file.string()};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    RunResult r;
    pid_t pid = spawn(argv_s, cwd, {}, out_file.string(), err_file.string());
    // The result still has its default status, -1, which tells a program that could not be started
    // from one that ran.
    if (pid < 0) return r;

    int wstatus = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    // With WNOHANG, waitpid gives 0 as long as the child runs, so the loop can watch the deadline
    // between its short sleeps.
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child still has to be waited for, or it would stay as a zombie; this also
            // fills wstatus, so a timeout shows as 128 + 9 = 137.
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = slurp(out_file);
    r.err = slurp(err_file);
    r.trace = slurp(trace_file);
    for (const auto& f : {script_file, trace_file, out_file, err_file}) fs::remove(f);
    return r;
}

void add_test_program(const GameDir& dir, const std::string& name) {
    fs::copy_file(fs::path(KW_TEST_BIN) / name, dir.file(name),
                  fs::copy_options::overwrite_existing);
}

std::vector<std::string> trace_lines(const std::string& trace, const std::string& word) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    // The blank before the word skips a match inside a longer word or at the very start of a line,
    // but the end is open: "sound" also finds " sounds".
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + word) != std::string::npos) lines.push_back(line);
    return lines;
}

fs::path shot_dir() {
    fs::path d = fs::path(KW_TEST_BIN) / "shots";
    fs::create_directories(d);
    return d;
}

void keep_shot(const GameDir& dir, const std::string& shot, const std::string& name) {
    fs::copy_file(dir.file(shot), shot_dir() / name, fs::copy_options::overwrite_existing);
}

std::string line(const std::string& text, int n) {
    std::istringstream in(text);
    std::string l;
    for (int i = 0; i < n && std::getline(in, l); i++) {
    }
    return l;
}

std::string script_of(const std::vector<int>& log) {
    std::string s;
    char code[16];
    for (int k : log) {
        if (k & 0x40000000) {
            // The shift leaves the click mark at bit 18, and the mask 0x3FF removes it. A click at
            // 270, 150 is 0x40000000 | 270 << 12 | 150 and comes out as "click 270 150".
            s += "click " + std::to_string(k >> 12 & 0x3FF) + " " + std::to_string(k & 0xFFF) +
                 "\nwait 2\n";
            continue;
        }
        std::snprintf(code, sizeof code, "0x%04X", unsigned(k) & 0xFFFF);
        s += std::string("key ") + code + "\nwait 1\n";
    }
    return s;
}

} // namespace kwtest

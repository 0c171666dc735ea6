// The PC's program services: a child program of the current directory that shares this machine,
// and printing through the print command. Programs are started directly, never by a shell.
#include "platform/child.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/runtime.h"

extern char** environ;

namespace pc {
namespace rt {

namespace {

// The program running beside us (the saver) and the print command, each the leader of a process
// group of its own: whatever they start in turn is ended with them.
pid_t child_pid = 0;
pid_t print_pid = 0;

int status_of(int wstatus) {
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return -1;
}

// The environment for a child: ours, with the machine's descriptor named when it shares the
// machine, and without it when not.
std::vector<std::string> child_environment(bool shares_machine) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "KWCARDS_MACHINE_FD=", 19) != 0) env.emplace_back(*e);
    if (shares_machine && machine_fd() >= 0)
        env.push_back("KWCARDS_MACHINE_FD=" + std::to_string(machine_fd()));
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// The child's whole process group, and the child itself should it not have got its group.
void end_group(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

// What is left of the group of a child already waited for; the group's number cannot have been
// taken by another process while any of its members lives.
void end_leftovers(pid_t pid) {
    if (pid > 0) kill(-pid, SIGKILL);
}

// kwplay ended by a signal takes its children along: the saver would otherwise wait for ever for
// a parent to serve its polls and show its picture, and the print command go on printing.
void end_with_child(int sig) {
    end_group(child_pid);
    end_group(print_pid);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Mended: the signals that end kwplay without its own say (QUIT, ABRT, SEGV, BUS, FPE, USR1)
// left the saver or the print command running. While a child runs they end its group first; a
// window's SDL catches none of them. An ordinary exit (Xlib's own when the display is lost)
// ends it too, and KILL leaves it the parent-death signal set before its start.
const int fatal_signals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGUSR1};

void end_child_at_exit() {
    end_group(child_pid);
    end_group(print_pid);
}

// While a child runs without a window, SIGTERM, SIGINT and SIGHUP end it with us. With a
// window, SDL already turns them into the window's close, which ends the child. The saver and
// the print command may run at once and end in either order: the handlers are ours from the
// first one's start to the last one's end.
class EndingSignals {
  public:
    EndingSignals() {
        if (held_++ > 0) return;
        static bool at_exit = false;
        if (!at_exit) at_exit = std::atexit(end_child_at_exit) == 0;
        catching_ = !has_window();
        for (int i = 0; i < 3 && catching_; i++) {
            before_[i] = signal(ending_[i], end_with_child);
            // nohup and the like stay so; and the main loop's own ending stays, since the loop
            // beside the child sees it at its next pass, the game has its say, and the end
            // takes the child along.
            if (before_[i] == SIG_IGN || before_[i] == note_ending) signal(ending_[i], before_[i]);
        }
        for (int i = 0; i < 6; i++) {
            fatal_before_[i] = signal(fatal_signals[i], end_with_child);
            if (fatal_before_[i] == SIG_IGN) signal(fatal_signals[i], SIG_IGN);
        }
    }
    ~EndingSignals() {
        if (--held_ > 0) return;
        for (int i = 0; i < 3 && catching_; i++) signal(ending_[i], before_[i]);
        for (int i = 0; i < 6; i++) signal(fatal_signals[i], fatal_before_[i]);
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

  private:
    static constexpr int ending_[3] = {SIGTERM, SIGINT, SIGHUP};
    static inline int held_ = 0;
    static inline sighandler_t before_[3] = {SIG_DFL, SIG_DFL, SIG_DFL};
    static inline sighandler_t fatal_before_[6] = {};
    static inline bool catching_ = false;
};

// The print command while it runs: when it began, for its minute, and the signals held for it;
// then how it ended, until the game asks.
struct Print {
    std::int64_t real_limit = 0;
    std::uint64_t began = 0; // headless: the virtual clock's tick at its start
    std::optional<EndingSignals> ending;
    int result = print_none;
};
Print print;

// How long a print command may take: a minute of the game's clock, or of real time when the
// game's clock stands still (headless without a script that waits).
constexpr std::uint64_t print_limit_ticks = 1092;
constexpr std::int64_t print_limit_ns = 60000000000LL;

// The print command's end, once it has been waited for: what it left running of its own ends
// with it, and its result waits for the game.
void print_ended(int result) {
    end_leftovers(print_pid);
    print_pid = 0;
    print.ending.reset();
    print.result = result;
    trace("print end %d", result);
}

// Ends the print command's group at once and waits for it.
void end_print(int result) {
    end_group(print_pid);
    int ws = 0;
    while (waitpid(print_pid, &ws, 0) < 0 && errno == EINTR) {
    }
    print_ended(result);
}

// What a child is given of our descriptors: standard input from /dev/null, and descriptors of
// ours that it must not keep.
struct ChildFiles {
    bool null_input = false;
    std::vector<int> closed;
};

// Starts args[0] (looked up on PATH when `search`) as the leader of a new process group, with
// the default action for a file too large (which we ignore ourselves). Set before it starts, the
// parent-death signal ends it when we go, however we go (SIGKILL included). Sets `pid_slot`
// (child_pid or print_pid) before the signals that end us are let through again; false when it
// could not be started.
bool spawn_group(std::vector<std::string>& args, std::vector<std::string>& env, bool search,
                 const ChildFiles& files, pid_t& pid_slot) {
    auto argv = pointers(args);
    auto envp = pointers(env);
    // The signals that end us wait until the child's group is known, so that their handler
    // always finds the group to end with us (a QUIT sent just as the child starts once left its
    // own children running); the child starts with our usual mask.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
    for (int sig : fatal_signals) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before);
    // The child's failure to start comes back through a pipe that its start closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return false;
    }
    std::fflush(stdout);
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        setpgid(0, 0);
        signal(SIGXFSZ, SIG_DFL);
        if (files.null_input) {
            int in = ::open("/dev/null", O_RDONLY);
            if (in > 0) {
                dup2(in, 0);
                ::close(in);
            }
        }
        for (int fd : files.closed) ::close(fd);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (search)
            execvpe(argv[0], argv.data(), envp.data());
        else
            execve(argv[0], argv.data(), envp.data());
        int e = errno;
        ssize_t w = ::write(report[1], &e, sizeof e);
        (void)w;
        _exit(127);
    }
    ::close(report[1]);
    bool started = pid > 0;
    if (started) {
        setpgid(pid, pid); // either side may be first
        int e = 0;
        ssize_t n;
        while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
        }
        if (n > 0) {
            int ws = 0;
            while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
            }
            started = false;
        }
    }
    ::close(report[0]);
    pid_slot = started ? pid : 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return started;
}

} // namespace

void kill_child() {
    if (print_pid > 0) {
        // Ended with the program, unlike one that ends while the game goes on: nothing is left
        // to be said of it.
        end_group(print_pid);
        int ws = 0;
        waitpid(print_pid, &ws, 0);
        end_leftovers(print_pid);
        print_pid = 0;
        print.ending.reset();
    }
    print.result = print_none;
    if (child_pid <= 0) return;
    end_group(child_pid);
    int ws = 0;
    waitpid(child_pid, &ws, 0);
    child_pid = 0;
    machine().child_running = 0;
}

bool print_running() {
    return print_pid > 0;
}

void watch_print() {
    if (print_pid <= 0) return;
    int ws = 0;
    const pid_t r = waitpid(print_pid, &ws, WNOHANG);
    if (r == print_pid) {
        print_ended(WIFEXITED(ws) && WEXITSTATUS(ws) == 0 ? print_done : print_failed);
        return;
    }
    if (r < 0 && errno != EINTR) {
        print_ended(print_failed);
        return;
    }
    // The game's clock without counting as the program's reading of it: headless the virtual
    // clock, in a window real time, which is its clock there.
    const Machine& m = machine();
    const bool late = rt::monotonic_ns() > print.real_limit ||
                      (m.headless && (m.virtual_cycles >> 16) - print.began > print_limit_ticks);
    if (late) end_print(print_too_long);
}

// While the child runs: the frontend stays alive and a child that ignores the key or click
// meant to end it is ended after 2 s.
void run_beside_child(int pid, int& status) {
    Machine& m = machine();
    std::uint32_t serial = m.input_serial;
    std::int64_t deadline = 0, last_poll = 0;
    for (;;) {
        int ws = 0;
        pid_t r = waitpid(pid, &ws, WNOHANG);
        if (r == pid) {
            status = status_of(ws);
            return;
        }
        if (r < 0 && errno != EINTR) {
            status = -1;
            return;
        }
        end_if_asked();
        if (has_window()) {
            window_beside_child();
        } else if (m.headless) {
            // Serve the child's polls as they come; between them look whether it has ended.
            bool served = false;
            for (int i = 0; i < 1000 && serve_child_poll(i == 0 ? 5 : 0); i++) served = true;
            // A child that has not polled for 3 s (hung, or a program that never joined the
            // machine) would stop the script and its clock for ever: they go on without it, so
            // the key that ends a saver still comes and the deadline below can end it.
            std::int64_t now = monotonic_ns();
            if (served || !last_poll) last_poll = now;
            if (now - last_poll > 3000000000LL) serve_poll(Poll::key_test, kb_empty());
        }
        if (m.input_serial != serial) {
            serial = m.input_serial;
            if (!deadline) deadline = monotonic_ns() + 2000000000LL;
        }
        if (deadline && monotonic_ns() > deadline) end_group(pid);
        watch_print(); // the print's minute goes on while the saver runs
    }
}

} // namespace rt

int run_program(const char* name) {
    rt::trace("spawn %s", name);
    std::vector<std::string> args = {program_path(name)};
    auto env = rt::child_environment(true);
    Machine& m = machine();
    rt::EndingSignals ending;
    if (!rt::spawn_group(args, env, false, rt::ChildFiles{}, rt::child_pid)) {
        rt::trace("child -1");
        return -1;
    }
    pid_t pid = rt::child_pid;
    m.child_running = 1;
    int status = -1;
    rt::run_beside_child(pid, status);
    // Mended: what the program started of its own ends with it.
    rt::end_leftovers(pid);
    rt::child_pid = 0;
    m.child_running = 0;
    rt::trace("child %d", status);
    return status;
}

namespace {

// The print command's words: KWCARDS_LP, or lp.
std::vector<std::string> print_words() {
    const char* cmd = std::getenv("KWCARDS_LP");
    std::istringstream words(cmd && *cmd ? cmd : "lp");
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    return args;
}

} // namespace

std::string print_command() {
    auto args = print_words();
    if (args.empty()) return "lp";
    std::string name = args[0].substr(args[0].rfind('/') + 1);
    return name.empty() ? args[0] : name;
}

int print_start(const char* name) {
    if (rt::print_pid > 0) return print_running; // one print at a time
    rt::trace("print %s", name);
    // The print command comes from the player's environment; its words are run directly, with
    // the file as the last argument, so no file name can become a shell command.
    auto args = print_words();
    args.push_back(name);
    auto env = rt::child_environment(false);
    rt::ChildFiles files;
    files.null_input = true;
    // The print command shares nothing of the machine.
    if (rt::machine_fd() >= 0) files.closed.push_back(rt::machine_fd());
    if (machine().trace_fd >= 0) files.closed.push_back(machine().trace_fd);
    rt::print.ending.emplace();
    rt::print.result = print_none;
    if (args.size() < 2 || !rt::spawn_group(args, env, true, files, rt::print_pid)) {
        rt::print.ending.reset();
        rt::trace("print end %d", print_missing);
        return print_missing;
    }
    // Mended: the game no longer waits for the command. It goes on (every input poll looks at
    // the command, see watch_print) and a command that hangs is ended after the limit.
    rt::print.real_limit = rt::monotonic_ns() + rt::print_limit_ns;
    rt::print.began = machine().virtual_cycles >> 16;
    return print_running;
}

bool printing() {
    rt::watch_print();
    return rt::print_pid > 0;
}

int print_result() {
    rt::watch_print();
    const int r = rt::print.result;
    rt::print.result = print_none;
    return r;
}

void stop_print() {
    if (rt::print_pid > 0) rt::end_print(print_stopped);
}

} // namespace pc

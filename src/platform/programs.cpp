// The PC's program services: a child program of the current directory that shares this machine,
// and printing through the print command. Programs are started directly, never by a shell.
#include "platform/programs.h"

#include "platform/disk.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/machine.h"
#include "platform/runtime.h"

extern char** environ;

namespace pc {
namespace rt {

namespace {

pid_t child_pid = 0;

int status_of(int wstatus) {
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return -1;
}

// The environment for a child: ours, with the machine's descriptor named.
std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "KWCARDS_MACHINE_FD=", 19) != 0) env.emplace_back(*e);
    if (machine_fd() >= 0) env.push_back("KWCARDS_MACHINE_FD=" + std::to_string(machine_fd()));
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// kwplay ended by a signal takes its child along: the child would otherwise wait for ever for a
// parent to serve its polls and show its picture.
void end_with_child(int sig) {
    if (child_pid > 0) kill(child_pid, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void kill_child() {
    if (child_pid <= 0) return;
    kill(child_pid, SIGKILL);
    int ws = 0;
    waitpid(child_pid, &ws, 0);
    child_pid = 0;
    machine().child_running = 0;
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
        if (m.close_requested) end_now(0);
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
        if (deadline && monotonic_ns() > deadline) kill(pid, SIGKILL);
    }
}

} // namespace rt

int run_program(const char* name) {
    rt::trace("spawn %s", name);
    std::fflush(stdout);
    std::string path = program_path(name);
    std::vector<std::string> args = {path};
    auto argv = rt::pointers(args);
    auto env_s = rt::child_environment();
    auto envp = rt::pointers(env_s);
    Machine& m = machine();
    // With a window, SDL already turns these signals into the window's close, which ends the
    // child; without one they would end us alone.
    const int ending[3] = {SIGTERM, SIGINT, SIGHUP};
    sighandler_t before[3] = {SIG_DFL, SIG_DFL, SIG_DFL};
    const bool catching = !rt::has_window();
    for (int i = 0; i < 3 && catching; i++) {
        before[i] = signal(ending[i], rt::end_with_child);
        if (before[i] == SIG_IGN) signal(ending[i], SIG_IGN); // nohup and the like stay so
    }
    int rc = posix_spawn(&rt::child_pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (rc != 0) {
        rt::child_pid = 0;
        for (int i = 0; i < 3 && catching; i++) signal(ending[i], before[i]);
        rt::trace("child -1");
        return -1;
    }
    pid_t pid = rt::child_pid;
    m.child_running = 1;
    int status = -1;
    rt::run_beside_child(pid, status);
    rt::child_pid = 0;
    for (int i = 0; i < 3 && catching; i++) signal(ending[i], before[i]);
    m.child_running = 0;
    rt::trace("child %d", status);
    return status;
}

int print_file(const char* name) {
    rt::trace("print %s", name);
    // The print command comes from the player's environment; its words are run directly, with
    // the file as the last argument, so no file name can become a shell command.
    const char* cmd = std::getenv("KWCARDS_LP");
    std::string command = cmd && *cmd ? cmd : "lp --";
    std::vector<std::string> args;
    std::istringstream words(command);
    for (std::string w; words >> w;) args.push_back(w);
    if (args.empty()) return -1;
    args.push_back(name);
    auto argv = rt::pointers(args);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // The print command shares nothing of the machine.
    if (rt::machine_fd() >= 0) posix_spawn_file_actions_addclose(&fa, rt::machine_fd());
    if (machine().trace_fd >= 0) posix_spawn_file_actions_addclose(&fa, machine().trace_fd);
    std::fflush(stdout);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(ws) && WEXITSTATUS(ws) == 0 ? 0 : -1;
}

} // namespace pc

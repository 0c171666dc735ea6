// The life of a program on the PC: the command line, the frontend, the trace, the end of the
// program and the hooks of in-process tests.
#include "platform/program.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/speaker.h"
#include "platform/testing.h"

namespace pc {
namespace rt {

const char* program_name = "kwplay";
std::function<void()> poll_hook;
bool test_mode = false;

namespace {

std::function<void(int)> exit_handler;
bool child = false;
bool window = false;
void (*closing)(bool) = nullptr; // pc::at_end's function
volatile std::sig_atomic_t ended_by = 0;
bool trace_exit = true; // a child's end is traced by its parent ("T child STATUS")

const char* usage_text =
    "Usage: %s [OPTION]...\n"
    "Kettlewick Card Games.\n"
    "\n"
    "  --video=sdl|headless  show a window (default) or run without one\n"
    "  --script=FILE         run the input commands of FILE first\n"
    "  --seed=N              fix every seeding of the random numbers to N\n"
    "  --trace=FILE          write sound, program and exit events to FILE\n"
    "  --no-mouse            run as if no mouse driver were installed\n"
    "  --scale=N             start the window at N times 640 x 480 (1-16)\n"
    "  --fullscreen          start in full screen\n"
    "  --volume=0-100        loudness of the speaker (default 30)\n"
    "  --help                show this help and end\n"
    "  --version             show the version and end\n"
    "\n"
    "In the window: Alt+Enter or F11 full screen, F12 screenshot, Ctrl+F8 sound on/off.\n"
    "Exit status: 0 normal end, 1 no window or graphics, 2 bad command line,\n"
    "3 the input script ended while the program waited for input (headless).\n";

struct Options {
    bool headless = false;
    std::string script, trace;
    bool has_seed = false;
    unsigned seed = 0;
    bool no_mouse = false;
    int scale = 0; // 0: remembered or default
    bool fullscreen = false;
    int volume = 30;
};

bool number(const std::string& s, long lo, long hi, long& v) {
    return parse_number(s, lo, hi, v);
}

// "" when fine, otherwise the complaint; help/version set `done` to their status.
std::string parse(int argc, char** argv, Options& o, int& done) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        std::string key = a.substr(0, a.find('='));
        bool has_value = a.find('=') != std::string::npos;
        std::string value = has_value ? a.substr(a.find('=') + 1) : "";
        long n = 0;
        auto flag = [&]() { return has_value ? "option '" + key + "' takes no value" : ""; };
        if (key == "--help") {
            if (has_value) return flag();
            std::printf(usage_text, program_name);
            std::printf("\n%s", script::help().c_str());
            done = 0;
        } else if (key == "--version") {
            if (has_value) return flag();
            std::printf("%s (Kettlewick Card Games) 1.0.0\n", program_name);
            done = 0;
        } else if (key == "--video") {
            if (value == "sdl")
                o.headless = false;
            else if (value == "headless")
                o.headless = true;
            else
                return "--video must be sdl or headless, not '" + value + "'";
        } else if (key == "--script" || key == "--trace") {
            if (value.empty()) return key + " needs a file name (" + key + "=FILE)";
            (key == "--script" ? o.script : o.trace) = value;
        } else if (key == "--seed") {
            long long seed = 0; // beyond a 32-bit long (the web page's)
            if (!parse_number(value, 0, UINT_MAX, seed))
                return "--seed needs a number 0-4294967295";
            o.has_seed = true;
            o.seed = unsigned(seed);
        } else if (key == "--no-mouse") {
            if (has_value) return flag();
            o.no_mouse = true;
        } else if (key == "--scale") {
            if (!number(value, 1, 16, n)) return "--scale needs a whole factor 1-16";
            o.scale = int(n);
        } else if (key == "--fullscreen") {
            if (has_value) return flag();
            o.fullscreen = true;
        } else if (key == "--volume") {
            if (!number(value, 0, 100, n)) return "--volume needs a number 0-100";
            o.volume = int(n);
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return "";
}

void write_trace_line(const char* text) {
    int fd = machine().trace_fd;
    if (fd < 0) return;
    char line[512];
    int n = std::snprintf(line, sizeof line, "%d %s\n", int(ticks()), text);
    if (n > int(sizeof line) - 1) n = int(sizeof line) - 1;
    // One write a line on an O_APPEND file keeps the parent's and the child's lines whole.
    ssize_t w = ::write(fd, line, size_t(n));
    (void)w;
}

bool attach_to_parent() {
    const char* var = std::getenv("KWCARDS_MACHINE_FD");
    if (!var || !*var) return false;
    long fd = 0;
    if (!number(var, 0, INT_MAX, fd) || !machine_attach(int(fd))) {
        std::fprintf(stderr, "%s: cannot share the machine of descriptor %s; running alone\n",
                     program_name, var);
        return false;
    }
    return true;
}

} // namespace

std::string check_command_line(int argc, char** argv, int& done) {
    Options o;
    return parse(argc, argv, o, done);
}

bool is_child() {
    return child;
}
bool has_window() {
    return window;
}

void trace(const char* format, ...) {
    if (machine().trace_fd < 0) return;
    char text[400];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    write_trace_line(text);
}

void note_ending(int sig) {
    ended_by = sig;
}

[[noreturn]] void end_closed(int status) {
    if (void (*fn)(bool) = closing) {
        closing = nullptr; // once, even should it end the program itself
        fn(true);
    }
    end_now(status);
}

void call_at_end() {
    if (closing) closing(false);
}

void end_if_asked() {
    if (machine().close_requested) end_closed();
    if (ended_by) end_closed(128 + ended_by);
}

[[noreturn]] void end_now(int status) {
    if (trace_exit) trace("exit %d", status);
    if (child) sem_post(&machine().child_signal); // the parent looks for our end at once
    kill_child();
    if (exit_handler) {
        exit_handler(status);
        // A handler that returns still ends the program: nothing after exit may run.
    }
    std::fflush(stdout);
    std::fflush(stderr);
    audio_close();
    window_end();
    std::_Exit(status);
}

} // namespace rt

int start(int argc, char** argv, const char* name, bool game_dir) {
    rt::program_name = name;
    // Mended: a file size limit (ulimit -f) would kill the program at its first write past it,
    // even before anything is shown (the machine's shared block is sized by ftruncate). Ignored,
    // such a write fails with EFBIG and takes the path of a full disk: the old file is kept.
    signal(SIGXFSZ, SIG_IGN);
    rt::Options o;
    int done = -1;
    std::string err = rt::parse(argc, argv, o, done);
    if (!err.empty()) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n", name, err.c_str(), name);
        return 2;
    }
    if (done >= 0) return done;

    std::vector<script::Command> cmds;
    if (!o.script.empty() && !script::load(o.script, cmds, err)) {
        std::fprintf(stderr, "%s: %s\n", name, err.c_str());
        return 2;
    }

    if (rt::attach_to_parent()) {
        // The parent's machine: its frontend shows the picture and feeds the input.
        rt::child = true;
        rt::trace_exit = false;
        // A parent that is killed (SIGTERM, SIGKILL) cannot end us itself; we go with it
        // instead of waiting for ever for polls or a window that nobody serves any more.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        return -1;
    }

    rt::machine_reset();
    Machine& m = machine();
    m.headless = o.headless;
    m.has_seed = o.has_seed;
    m.seed = o.seed;
    m.mouse_present = !o.no_mouse;
    m.volume = o.volume;
    if (!o.trace.empty()) {
        m.trace_fd = ::open(o.trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        if (m.trace_fd < 0) {
            std::fprintf(stderr, "%s: cannot write the trace file %s: %s\n", name, o.trace.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    // Shared so that a child program can attach; a private block serves when memfd is refused.
    rt::machine_make_shared();
    rt::set_script(std::move(cmds), o.headless);
    if (game_dir) enter_game_dir();
    if (!o.headless) {
        std::string why;
        if (!rt::window_open(o.scale, o.fullscreen, why)) {
            std::fprintf(stderr, "%s: cannot open a window: %s\n", name, why.c_str());
            return 1;
        }
        rt::window = true;
        rt::window_set_player_input(!rt::script_running());
        rt::window_present();
        rt::audio_open();
    }
    // SIGHUP, and SIGTERM without a window, end the program at its next input poll after the
    // game's at_end; ignored (nohup) they stay so. A window's SDL turns SIGTERM into its close.
    for (int sig : {SIGTERM, SIGHUP})
        if ((sig == SIGHUP || !rt::window) && signal(sig, rt::note_ending) == SIG_IGN)
            signal(sig, SIG_IGN);
    return -1;
}

void exit(int status) {
    rt::end_now(status);
}

void at_end(void (*fn)(bool)) {
    rt::closing = fn;
}

bool headless() {
    return machine().headless != 0;
}

void start_for_test() {
    rt::kill_child();
    rt::window_close();
    rt::window = false;
    rt::child = false;
    rt::machine_reset();
    // Shared, so that a program the test starts (the saver) attaches to it headless.
    rt::machine_make_shared();
    machine().headless = 1;
    rt::reset_input_state();
    rt::test_mode = true;
    seed_random(1); // every test starts from the same numbers
    rt::poll_hook = nullptr;
    rt::exit_handler = nullptr;
    rt::closing = nullptr;
}

void set_poll_hook(std::function<void()> hook) {
    rt::poll_hook = std::move(hook);
}
void set_exit_handler(std::function<void(int)> handler) {
    rt::exit_handler = std::move(handler);
}

} // namespace pc

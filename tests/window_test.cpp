// The real window under Xvfb: keys typed and a click made with xdotool reach the program as BIOS
// codes and screen pixels, the window shows the framebuffer scaled, and a waiting program costs
// almost no processor time.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/fonts/fonts.h"
#include "support/picture.h"
#include "support/run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Window programs keep their own standard error out of the test's output.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env_extra,
            const std::string& cwd, const std::string& out = "/dev/null") {
    return kwtest::spawn(args, cwd, env_extra, out);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wait_for(const std::function<bool()>& ok, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return ok();
}

// Runs a command to its end; its standard output.
std::string command(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& cwd) {
    fs::path out = fs::path(cwd) / ".command-out";
    pid_t pid = spawn(args, env, cwd, out.string());
    int ws = 0;
    if (pid > 0) waitpid(pid, &ws, 0);
    return slurp(out);
}

// The id of the game's window once it is there, "" when it did not come within `limit`.
std::string find_window(const std::vector<std::string>& env, const std::string& cwd,
                        std::chrono::milliseconds limit) {
    std::string win;
    wait_for(
        [&] {
            win = command({"xdotool", "search", "--name", "Kettlewick Card Games"}, env, cwd);
            return !win.empty();
        },
        limit);
    return win.substr(0, win.find('\n'));
}

// A private X server on a display number it picks itself (-displayfd), so tests that run at
// the same time never share one.
struct Xvfb {
    pid_t pid = -1;
    int display = -1;
    Xvfb() {
        std::string tmpl = (fs::temp_directory_path() / "kwxvfb-XXXXXX").string();
        int fd = mkstemp(tmpl.data());
        if (fd < 0) return;
        close(fd);
        pid = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1400x1050x24", "-nolisten", "tcp"},
                    {}, "/", tmpl);
        if (pid > 0 &&
            wait_for([&] { return slurp(tmpl).find('\n') != std::string::npos; }, 10000ms))
            display = std::atoi(slurp(tmpl).c_str());
        fs::remove(tmpl);
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string name() const { return ":" + std::to_string(display); }
};

bool have(const char* program) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::istringstream dirs(path);
    for (std::string d; std::getline(dirs, d, ':');)
        if (access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Processor time of a process in clock ticks (user + system), from /proc/PID/stat.
long cpu_ticks(pid_t pid) {
    std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; i++) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

long peak_rss_kb(pid_t pid) {
    std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Children of `parent`, from /proc.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> kids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = slurp(e.path() / "stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream in(stat.substr(close + 2));
        std::string state;
        long ppid = 0;
        in >> state >> ppid;
        if (ppid == parent && state != "Z") kids.push_back(pid_t(std::stol(name)));
    }
    return kids;
}

} // namespace

TEST(Window, KeysClicksAndThePictureInARealWindow) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(have("xdotool") && have("import")) << "xdotool and ImageMagick are needed";
    Xvfb server;
    ASSERT_GE(server.display, 0) << "no free display for Xvfb";
    kwtest::GameDir dir;
    kwtest::add_test_program(dir, "iodemo");
    std::vector<std::string> env = {"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + dir.file("config").string()};
    fs::path out = dir.file("out.txt");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = spawn({"./iodemo", "--scale=2"}, env, dir.path().string(), out.string());
    ASSERT_GT(pid, 0);
    std::string win = find_window(env, dir.path().string(), 10000ms);
    ASSERT_FALSE(win.empty());
    double first_window_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(
        wait_for([&] { return slurp(out).find("mouse 65535") != std::string::npos; }, 5000ms));

    // Idle: the program waits for a key; it should hardly use the processor.
    std::this_thread::sleep_for(500ms);
    long c0 = cpu_ticks(pid);
    auto i0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3000ms);
    long c1 = cpu_ticks(pid);
    double idle_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - i0).count();
    double idle_cpu = double(c1 - c0) / double(sysconf(_SC_CLK_TCK)) / idle_s * 100;

    command({"xdotool", "windowfocus", "--sync", win}, env, dir.path().string());
    command({"xdotool", "key", "--window", win, "a", "shift+q", "ctrl+w", "Escape", "KP_7"}, env,
            dir.path().string());
    // Window position 201, 101 at scale 2 is screen pixel 100, 50.
    command({"xdotool", "mousemove", "--window", win, "201", "101", "click", "1"}, env,
            dir.path().string());
    ASSERT_TRUE(wait_for([&] { return slurp(out).find("press") != std::string::npos; }, 5000ms))
        << slurp(out);
    // F12 is the window's own screenshot key: it never reaches the program.
    command({"xdotool", "key", "--window", win, "F12", "p"}, env, dir.path().string());
    ASSERT_TRUE(wait_for([&] { return slurp(out).find("saved 0") != std::string::npos; }, 5000ms))
        << slurp(out);
    std::this_thread::sleep_for(300ms);
    command({"import", "-window", win, dir.file("window.png").string()}, env, dir.path().string());
    long rss = peak_rss_kb(pid);

    // A smaller window: the largest whole factor that fits (1), centred on black, remembered.
    command({"xdotool", "windowsize", "--sync", win, "1000", "700"}, env, dir.path().string());
    fs::path conf = dir.file("config") / "kwcards" / "window.conf";
    EXPECT_TRUE(
        wait_for([&] { return slurp(conf).find("scale=1\n") != std::string::npos; }, 3000ms))
        << slurp(conf);
    std::this_thread::sleep_for(300ms);
    command({"import", "-window", win, dir.file("small.png").string()}, env, dir.path().string());
    command({"xdotool", "key", "--window", win, "F11"}, env, dir.path().string());
    EXPECT_TRUE(
        wait_for([&] { return slurp(conf).find("fullscreen=1") != std::string::npos; }, 3000ms))
        << slurp(conf);
    command({"xdotool", "key", "--window", win, "alt+Return", "ctrl+F8"}, env, dir.path().string());
    EXPECT_TRUE(
        wait_for([&] { return slurp(conf).find("fullscreen=0") != std::string::npos; }, 3000ms))
        << slurp(conf);
    command({"xdotool", "key", "--window", win, "x"}, env, dir.path().string());
    int ws = 0;
    bool ended = wait_for([&] { return waitpid(pid, &ws, WNOHANG) == pid; }, 5000ms);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &ws, 0);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);

    std::string got = slurp(out);
    for (const char* line :
         {"key 7777 ", "key 4177 ", "key 4375 ", "key 283 ", "key 18231 ", "press 100 50 "})
        EXPECT_NE(got.find(line), std::string::npos) << line << " in\n" << got;
    // The window's own keys (F12, F11, Alt+Enter, Ctrl+F8) never reach the program.
    for (const char* code : {"key 34304 ", "key 34048 ", "key 7181 ", "key 16896 ", "key 25856 "})
        EXPECT_EQ(got.find(code), std::string::npos) << code << " reached the program";
    EXPECT_TRUE(fs::exists(dir.file("kwplay-000.png")));

    // The window shows the framebuffer at twice its size (the cursor aside).
    kwtest::Picture fb, shown;
    ASSERT_TRUE(kwtest::read_png(dir.file("iodemo.png"), fb));
    ASSERT_TRUE(kwtest::read_png(dir.file("window.png"), shown));
    ASSERT_EQ(fb.width, 640);
    ASSERT_EQ(shown.width, 1280);
    ASSERT_EQ(shown.height, 960);
    int wrong = 0;
    for (unsigned y = 0; y < 480; y += 3)
        for (unsigned x = 0; x < 640; x += 3) {
            if (x >= 90 && x < 120 && y >= 40 && y < 70) continue; // the mouse cursor
            for (unsigned d = 0; d < 2; d++)
                if (shown.rgb(2 * x + d, 2 * y + d) != fb.rgb(x, y)) wrong++;
        }
    EXPECT_EQ(wrong, 0);
    // The driver's cursor is drawn over the picture at the mouse (its tip at 100, 50).
    EXPECT_NE(shown.rgb(2 * 101 + 1, 2 * 52 + 1), fb.rgb(101, 52));

    kwtest::Picture small;
    ASSERT_TRUE(kwtest::read_png(dir.file("small.png"), small));
    ASSERT_EQ(small.width, 1000);
    ASSERT_EQ(small.height, 700);
    EXPECT_EQ(small.rgb(179, 300), 0u); // border
    EXPECT_EQ(small.rgb(500, 109), 0u);
    int wrong_small = 0;
    for (unsigned y = 0; y < 480; y += 7)
        for (unsigned x = 0; x < 640; x += 7)
            if (!(x >= 90 && x < 120 && y >= 40 && y < 70) &&
                small.rgb(180 + x, 110 + y) != fb.rgb(x, y))
                wrong_small++;
    EXPECT_EQ(wrong_small, 0);

    std::printf("window after %.0f ms; idle %.2f%% of a core; peak RSS %ld KiB\n", first_window_ms,
                idle_cpu, rss);
    EXPECT_LT(idle_cpu, 5.0);
}

TEST(Window, ClosingTheWindowEndsTheChildAndTheProgramWithZero) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server;
    ASSERT_GE(server.display, 0);
    kwtest::GameDir dir;
    kwtest::add_test_program(dir, "iodemo");
    kwtest::add_test_program(dir, "childdemo");
    dir.write("s.txt", "wait 2\nkey r\n");
    std::vector<std::string> env = {"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + dir.file("config").string()};
    fs::path out = dir.file("out.txt");
    pid_t pid = spawn({"./iodemo", "--script=s.txt", "--trace=t.txt"}, env, dir.path().string(),
                      out.string());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(
        wait_for([&] { return slurp(out).find("child drew") != std::string::npos; }, 10000ms))
        << slurp(out);
    std::vector<pid_t> kids = children_of(pid);
    ASSERT_EQ(kids.size(), 1u);
    // SDL turns SIGTERM into the same quit event as the window's close button.
    kill(pid, SIGTERM);
    int ws = 0;
    bool ended = wait_for([&] { return waitpid(pid, &ws, WNOHANG) == pid; }, 3000ms);
    if (!ended) kill(pid, SIGKILL);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    EXPECT_NE(kill(kids[0], 0), 0) << "the child still runs";
    EXPECT_NE(slurp(dir.file("t.txt")).find(" exit 0\n"), std::string::npos);
    EXPECT_EQ(slurp(dir.file("t.txt")).find(" child "), std::string::npos);
}

TEST(Window, TheTextConsoleIsShownInTheVgaFont) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server;
    ASSERT_GE(server.display, 0);
    kwtest::GameDir dir;
    kwtest::add_test_program(dir, "iodemo");
    dir.write("s.txt", "wait 2\nkey g\n");
    std::vector<std::string> env = {"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + dir.file("config").string()};
    fs::path out = dir.file("out.txt");
    pid_t pid =
        spawn({"./iodemo", "--scale=1", "--script=s.txt"}, env, dir.path().string(), out.string());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for([&] { return slurp(out).find("Back on the text") != std::string::npos; },
                         10000ms));
    std::string win = find_window(env, dir.path().string(), 5000ms);
    ASSERT_FALSE(win.empty());
    std::this_thread::sleep_for(300ms);
    command({"import", "-window", win, dir.file("console.png").string()}, env, dir.path().string());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    kwtest::Picture shown;
    ASSERT_TRUE(kwtest::read_png(dir.file("console.png"), shown));
    ASSERT_EQ(shown.width, 640);
    // 80 x 25 cells of 8 x 16 pixels, centred: the text starts 40 pixels down.
    const char* lines[2] = {"iodemo ready", "Back on the text screen."};
    int wrong = 0, lit = 0;
    for (int row = 0; row < 2; row++)
        for (int col = 0; lines[row][col]; col++) {
            const std::uint8_t* glyph = pc::fonts::vga8x16[(unsigned char)lines[row][col]];
            for (int y = 0; y < 16; y++)
                for (int b = 0; b < 8; b++) {
                    bool on = glyph[y] & (0x80 >> b);
                    std::uint32_t want = on ? 0xAAAAAAu : 0u;
                    if (on) lit++;
                    if (shown.rgb(unsigned(col * 8 + b), unsigned(40 + row * 16 + y)) != want)
                        wrong++;
                }
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(wrong, 0);
}

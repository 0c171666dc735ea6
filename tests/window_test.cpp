// The real window under Xvfb: keys typed and a click made with xdotool reach the program as BIOS
// codes and screen pixels, the window shows the framebuffer scaled, and a waiting program costs
// almost no processor time.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if KW_X_CURSOR_CHECKS
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#endif

#include "platform/fonts/fonts.h"
#include "support/picture.h"
#include "support/run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A screenshot of the window as RGB, for the window's own checks of scaling and placing.
struct Rgb {
    // Three bytes a pixel, red first, rows from the top with no padding between them. The offset
    // sum in at() depends on exactly this layout.
    std::vector<std::uint8_t> px;
    unsigned w = 0, h = 0;
    std::uint32_t at(unsigned x, unsigned y) const {
        // The cast to size_t comes before the multiplication, so the offset is not computed in
        // unsigned. At width 1400, pixel (60, 45) starts at byte (45 * 1400 + 60) * 3 = 189180.
        // There is no range check: x and y must lie inside the picture.
        const std::uint8_t* p = &px[(size_t(y) * w + x) * 3];
        return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

// Uses libpng's simplified interface: begin reads the header, finish decodes the pixels. The size
// is stored between the two, so after a false result img may already hold a new size and a buffer
// without a full picture.
bool read_png(const fs::path& f, Rgb& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, f.c_str())) return false;
    // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE works from it:
    // with RGB that is width * height * 3 bytes.
    image.format = PNG_FORMAT_RGB;
    img.w = image.width;
    img.h = image.height;
    img.px.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks libpng for tightly packed rows, which is what PNG_IMAGE_SIZE counted
    // and what at() expects.
    return png_image_finish_read(&image, nullptr, img.px.data(), 0, nullptr) != 0;
}

// Window programs keep their own standard error out of the test's output.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env_extra,
            const std::string& cwd, const std::string& out = "/dev/null",
            const std::string& err = "/dev/null") {
    // The working directory and the environment change places here: this helper takes the
    // environment first, kwtest::spawn takes the directory first.
    return kwtest::spawn(args, cwd, env_extra, out, err);
}

// A file that cannot be opened gives an empty string, not an error. The polling below relies on
// that: it may look for text in a file that its writer has not made yet.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tries ok() about every 20 ms until it holds or the limit has passed. The clock is read only
// between tries, so a slow check, such as one that runs xdotool, can take the whole wait beyond
// the limit.
bool wait_for(const std::function<bool()>& ok, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last try after the deadline, for a condition that came true during the final sleep. It
    // also means that a limit of zero still checks once.
    return ok();
}

// Runs a command to its end; its standard output.
std::string command(const std::vector<std::string>& args, const std::vector<std::string>& env,
                    const std::string& cwd) {
    // Each call in the same directory uses this one name, so two commands must not run there at
    // the same time.
    fs::path out = fs::path(cwd) / ".command-out";
    pid_t pid = spawn(args, env, cwd, out.string());
    int ws = 0;
    // The guard matters: waitpid with -1 waits for any child and could take the exit status of the
    // program under test. The command's own status is dropped; callers judge by its output or by
    // what it brought about.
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
    // The search prints one window id to a line and the first is kept. With no line end in the
    // text, find gives npos and substr returns everything, so an empty result stays empty.
    return win.substr(0, win.find('\n'));
}

// A private X server on a display number it picks itself (-displayfd), so tests that run at
// the same time never share one.
struct Xvfb {
    pid_t pid = -1;
    int display = -1;
    Xvfb() {
        std::string tmpl = (fs::temp_directory_path() / "kwxvfb-XXXXXX").string();
        // mkstemp replaces the X's in tmpl itself, so afterwards tmpl holds the real name. The
        // descriptor is closed at once because the server's output is sent to the file by its
        // path.
        int fd = mkstemp(tmpl.data());
        if (fd < 0) return;
        close(fd);
        // Descriptor 1 is standard output, which goes to the temporary file, so the server writes
        // its chosen display number there.
        pid = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1400x1050x24", "-nolisten", "tcp"},
                    {}, "/", tmpl);
        // Waits for the line end, not just for a digit, or a number such as 12 could be read as 1
        // when half written. If the server does not start or answer within ten seconds, display
        // stays -1, and the tests check for that before they go on.
        if (pid > 0 &&
            wait_for([&] { return slurp(tmpl).find('\n') != std::string::npos; }, 10000ms))
            display = std::atoi(slurp(tmpl).c_str());
        fs::remove(tmpl);
    }
    // Runs on every way out of a test, also when a failed ASSERT returns early. Waiting after the
    // signal keeps the server from staying behind as a zombie.
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string name() const { return ":" + std::to_string(display); }
};

// Walks the directories of PATH in order and asks for execute permission, without starting
// anything. An unset PATH falls back to /usr/bin:/bin.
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
    // The second field is the program's name in brackets and may itself hold blanks or brackets,
    // so the search is for the last closing one. Two characters further on begins field 3, the
    // state. A process that is gone gives empty text and -1.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // The counter is the field's number in the stat line, starting with the state as 3. Fields 14
    // and 15 are the user and the system time.
    for (int i = 3; i <= 15 && in >> field; i++) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

long peak_rss_kb(pid_t pid) {
    std::istringstream in(slurp("/proc/" + std::to_string(pid) + "/status"));
    // VmHWM is the highest resident size so far, in kB. stol skips the blanks after the six
    // characters of the label and stops before the unit. Without such a line the result is -1.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Children of `parent`, from /proc.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> kids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::string name = e.path().filename().string();
        // Only the all-digit names in /proc are processes. One that ends between the listing and
        // the reading gives empty text and is passed over below.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = slurp(e.path() / "stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream in(stat.substr(close + 2));
        std::string state;
        long ppid = 0;
        in >> state >> ppid;
        // A zombie has already ended and only waits to be reaped, so it does not count as a
        // running child.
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
    fs::path out = dir.file("out.txt"), err = dir.file("err.txt");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid =
        spawn({"./iodemo", "--scale=2"}, env, dir.path().string(), out.string(), err.string());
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

    // A smaller window: the largest whole factor that fits (1), centred on black, remembered in
    // the program's folder (never in the player's configuration folder).
    command({"xdotool", "windowsize", "--sync", win, "1000", "700"}, env, dir.path().string());
    fs::path conf = dir.file("window.conf");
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
    std::string got = slurp(out);
    EXPECT_FALSE(fs::exists(dir.file("config")));
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0)
        << (WIFSIGNALED(ws) ? "signal " + std::to_string(WTERMSIG(ws))
                            : "exit " + std::to_string(WEXITSTATUS(ws)))
        << "; the program wrote:\n"
        << got << "and on its standard error:\n"
        << slurp(err);

    // F12 says where the picture went.
    EXPECT_NE(
        got.find("screenshot saved as " + fs::canonical(dir.path()).string() + "/kwplay-000.png"),
        std::string::npos)
        << got;
    for (const char* line :
         {"key 7777 ", "key 4177 ", "key 4375 ", "key 283 ", "key 18231 ", "press 100 50 "})
        EXPECT_NE(got.find(line), std::string::npos) << line << " in\n" << got;
    // The window's own keys (F12, F11, Alt+Enter, Ctrl+F8) never reach the program.
    for (const char* code : {"key 34304 ", "key 34048 ", "key 7181 ", "key 16896 ", "key 25856 "})
        EXPECT_EQ(got.find(code), std::string::npos) << code << " reached the program";
    EXPECT_TRUE(fs::exists(dir.file("kwplay-000.png")));

    // The window shows the framebuffer at twice its size; the cursor, where the click left it,
    // is the window system's pointer, nothing drawn over the picture.
    kwtest::Picture fb, shown;
    ASSERT_TRUE(kwtest::read_png(dir.file("iodemo.png"), fb));
    ASSERT_TRUE(kwtest::read_png(dir.file("window.png"), shown));
    ASSERT_EQ(fb.width, 640);
    ASSERT_EQ(shown.width, 1280);
    ASSERT_EQ(shown.height, 960);
    int wrong = 0;
    for (unsigned y = 0; y < 480; y += 3)
        for (unsigned x = 0; x < 640; x += 3)
            for (unsigned d = 0; d < 2; d++)
                if (shown.rgb(2 * x + d, 2 * y + d) != fb.rgb(x, y)) wrong++;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shown.rgb(2 * 101 + 1, 2 * 52 + 1), fb.rgb(101, 52)); // inside the arrow

    kwtest::Picture small;
    ASSERT_TRUE(kwtest::read_png(dir.file("small.png"), small));
    ASSERT_EQ(small.width, 1000);
    ASSERT_EQ(small.height, 700);
    EXPECT_EQ(small.rgb(179, 300), 0u); // border
    EXPECT_EQ(small.rgb(500, 109), 0u);
    int wrong_small = 0;
    for (unsigned y = 0; y < 480; y += 7)
        for (unsigned x = 0; x < 640; x += 7)
            if (small.rgb(180 + x, 110 + y) != fb.rgb(x, y)) wrong_small++;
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
    // The script presses r by itself, which leads to the child program; no xdotool is needed in
    // this test.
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
    // The child has to be found while its parent lives: after the parent's end it would be listed
    // under another process.
    std::vector<pid_t> kids = children_of(pid);
    ASSERT_EQ(kids.size(), 1u);
    // SDL turns SIGTERM into the same quit event as the window's close button.
    kill(pid, SIGTERM);
    int ws = 0;
    bool ended = wait_for([&] { return waitpid(pid, &ws, WNOHANG) == pid; }, 3000ms);
    if (!ended) kill(pid, SIGKILL);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    // Signal 0 sends nothing and only asks whether the process exists. A zombie still counts as
    // existing, so the child must have been reaped too.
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
    // At scale 1 a window pixel is a screen pixel, so the glyphs can be compared bit by bit
    // without dividing.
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
            // The cast keeps a character above 127 from becoming a negative index where char is
            // signed.
            const std::uint8_t* glyph = pc::fonts::vga8x16[(unsigned char)lines[row][col]];
            for (int y = 0; y < 16; y++)
                for (int b = 0; b < 8; b++) {
                    // The highest bit of a glyph's row is its leftmost pixel: b = 0 tests 0x80 and
                    // b = 7 tests 0x01.
                    bool on = glyph[y] & (0x80 >> b);
                    std::uint32_t want = on ? 0xAAAAAAu : 0u;
                    // Counts the pixels the font asks for, not those seen. Without a minimum, a
                    // font table of blanks would match a black window with no pixel wrong.
                    if (on) lit++;
                    // The character in column 2 of row 1, at y = 3 and b = 5, is looked up at x =
                    // 2 * 8 + 5 = 21 and y = 40 + 16 + 3 = 59.
                    if (shown.rgb(unsigned(col * 8 + b), unsigned(40 + row * 16 + y)) != want)
                        wrong++;
                }
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(wrong, 0);
}

namespace {

// A program under a private X server without a window manager, as the tests below start it.
struct Session {
    Xvfb x;
    kwtest::GameDir dir;
    std::vector<std::string> env;
    Session() {
        env = {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy",
               "XDG_CONFIG_HOME=" + dir.file("config").string()};
    }
    std::string run(const std::vector<std::string>& args) {
        return command(args, env, dir.path().string());
    }
    // iodemo at `scale`, telling on out.txt, once its window is there, its mouse set up and the
    // window focused; its window's id, "" when that did not come.
    pid_t pid = -1;
    fs::path out = dir.file("out.txt");
    std::string start_iodemo(int scale) {
        kwtest::add_test_program(dir, "iodemo");
        pid = kwtest::spawn({"./iodemo", "--scale=" + std::to_string(scale)}, dir.path(), env,
                            out.string(), dir.file("err.txt").string());
        if (pid <= 0) return "";
        std::string win = find_window(env, dir.path().string(), 30000ms);
        if (win.empty() ||
            !wait_for([&] { return slurp(out).find("mouse 65535") != std::string::npos; },
                      115000ms))
            return "";
        run({"xdotool", "windowfocus", "--sync", win});
        return win;
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Session() { stop(); }
};

std::string geometry(Session& s, const std::string& win) {
    // The tool prints the window's position before its size. Cutting at the word Geometry leaves
    // the size, so comparing two results says nothing about where the window stands. If the word
    // is missing, the whole output is returned, which helps in failure messages.
    std::string g = s.run({"xdotool", "getwindowgeometry", win});
    return g.substr(g.find("Geometry:") == std::string::npos ? 0 : g.find("Geometry:"));
}

} // namespace

TEST(Window, QuickClicksReachAProgramThatReadsTheButtonState) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Session s;
    ASSERT_GE(s.x.display, 0);
    kwtest::add_test_program(s.dir, "iodemo");
    fs::path out = s.dir.file("out.txt");
    pid_t pid = spawn({"./iodemo", "--scale=2"}, s.env, s.dir.path().string(), out.string());
    ASSERT_GT(pid, 0);
    std::string win = find_window(s.env, s.dir.path().string(), 30000ms);
    ASSERT_FALSE(win.empty());
    ASSERT_TRUE(
        wait_for([&] { return slurp(out).find("mouse 65535") != std::string::npos; }, 115000ms));
    s.run({"xdotool", "windowfocus", "--sync", win});
    s.run({"xdotool", "key", "--window", win, "b"});
    // 12386 is 0x3062, the code for b. Seeing it first shows that input reaches the program, so a
    // click missing later is not due to a late start.
    ASSERT_TRUE(
        wait_for([&] { return slurp(out).find("key 12386") != std::string::npos; }, 15000ms));
    // Press and release come together (xdotool sends them at once); each must be seen down.
    const int at[][2] = {{100, 50}, {200, 60}, {300, 70}, {400, 80}, {500, 90}, {600, 100}};
    // At scale 2 the point 2 * x + 1 is the second window pixel of screen pixel x: 100 becomes
    // 201, and 201 / 2 is 100 again.
    for (const auto& p : at)
        s.run({"xdotool", "mousemove", "--window", win, std::to_string(2 * p[0] + 1),
               std::to_string(2 * p[1] + 1), "click", "1"});
    // The result is not used on purpose: the last click is awaited, then the loop below names each
    // one that is missing.
    wait_for([&] { return slurp(out).find("down 600 100 ") != std::string::npos; }, 5000ms);
    std::string got = slurp(out);
    for (const auto& p : at) {
        std::string line = "down " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " ";
        EXPECT_NE(got.find(line), std::string::npos) << line << "missing in\n" << got;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

TEST(Window, FullScreenWithoutAWindowManagerIsCentredAndComesBack) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Session s; // the display is 1400 x 1050: scale 2, the picture at (60, 45)
    ASSERT_GE(s.x.display, 0);
    std::string win = s.start_iodemo(1);
    const fs::path& out = s.out;
    ASSERT_FALSE(win.empty()) << slurp(out) << slurp(s.dir.file("err.txt"));
    s.run({"xdotool", "key", "--window", win, "p"});
    ASSERT_TRUE(wait_for([&] { return slurp(out).find("saved 0") != std::string::npos; }, 15000ms));
    std::string before = geometry(s, win);
    Rgb fb;
    ASSERT_TRUE(read_png(s.dir.file("iodemo.png"), fb));
    for (const char* key : {"F11", "alt+Return"}) {
        s.run({"xdotool", "key", "--window", win, key});
        EXPECT_TRUE(wait_for(
            [&] { return geometry(s, win).find("1400x1050") != std::string::npos; }, 3000ms))
            << key << ": " << geometry(s, win);
        std::this_thread::sleep_for(300ms);
        s.run({"import", "-window", "root", s.dir.file("full.png").string()});
        Rgb full;
        ASSERT_TRUE(read_png(s.dir.file("full.png"), full));
        ASSERT_EQ(full.w, 1400u);
        int wrong = 0;
        for (unsigned y = 0; y < 480; y += 5)
            for (unsigned x = 0; x < 640; x += 5)
                if (!(x >= 300 && x < 340 && y >= 220 && y < 260) && // the cursor
                    full.at(60 + 2 * x, 45 + 2 * y) != fb.at(x, y))
                    wrong++;
        EXPECT_EQ(wrong, 0) << key;
        EXPECT_EQ(full.at(30, 500), 0u) << key; // the borders are black
        EXPECT_EQ(full.at(700, 1030), 0u) << key;
        // The same key again: the window as it was.
        s.run({"xdotool", "key", "--window", win, key});
        EXPECT_TRUE(wait_for([&] { return geometry(s, win) == before; }, 3000ms))
            << key << ": " << geometry(s, win) << " after " << before;
    }
    s.stop();
}

TEST(Window, TheGameHasItsIconAndStartsQuietly) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!have("xprop")) GTEST_SKIP() << "xprop is not installed";
    Session s;
    ASSERT_GE(s.x.display, 0);
    // The sound system as the machine has it (no SDL_AUDIODRIVER): its probing must not talk.
    s.env = {"DISPLAY=" + s.x.name(), "XDG_CONFIG_HOME=" + s.dir.file("config").string()};
    fs::path err = s.dir.file("err.txt");
    pid_t pid =
        kwtest::spawn({"./kwplay", "--seed=1"}, s.dir.path(), s.env, "/dev/null", err.string());
    ASSERT_GT(pid, 0);
    std::string win = find_window(s.env, s.dir.path().string(), 30000ms);
    ASSERT_FALSE(win.empty());
    // The window may be found by its name a moment before its icon is set.
    std::string icon;
    wait_for(
        [&] {
            icon = s.run({"xprop", "-id", win, "_NET_WM_ICON"});
            return icon.find("Icon (") != std::string::npos;
        },
        10000ms);
    // The message is cut to 200 characters because xprop may print the icon itself as a long block
    // of text.
    EXPECT_NE(icon.find("Icon (48 x 48)"), std::string::npos) << icon.substr(0, 200);
    // Leaves time for messages that come after the window is up, since a single character on
    // standard error fails the test.
    std::this_thread::sleep_for(1500ms);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(slurp(err), "");
}

TEST(Window, ChangedAreasShowTheSamePictureAsWholeFrames) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // A tour through the opening's palette, the title, a deal and the cursor moving over the
    // table, shown once by changed areas and once by whole frames.
    const char* tour =
        "wait 30\nkey Space\nwait 30\nkey 2\nwait 40\nmove 100 100\nwait 2\nmove 330 300\n"
        "wait 2\nmove 335 303\nwait 2\nmove 520 120\nwait 2\nmove 20 460\nwait 3\n"
        "move 321 241\nwait 3\nshot done.png\n";
    Rgb shots[2];
    // Each pass has its own server and directory, so settings saved by the first cannot change the
    // second. The seed and the script are the same, which leaves the way of drawing as the only
    // intended difference.
    for (int whole = 0; whole < 2; whole++) {
        Session s;
        ASSERT_GE(s.x.display, 0);
        s.dir.write("tour.kws", tour);
        if (whole) s.env.push_back("KWCARDS_PRESENT=full");
        fs::path out = s.dir.file("out.txt");
        pid_t pid = spawn({"./kwplay", "--seed=3", "--scale=2", "--script=tour.kws"}, s.env,
                          s.dir.path().string(), out.string());
        ASSERT_GT(pid, 0);
        std::string win = find_window(s.env, s.dir.path().string(), 30000ms);
        ASSERT_FALSE(win.empty()) << (whole ? "whole frames: " : "changed areas: ") << slurp(out);
        // The tour's last line writes a file; the last frame follows within a moment.
        EXPECT_TRUE(wait_for([&] { return fs::exists(s.dir.file("done.png")); }, 60000ms));
        // The file shows that the script got to its end, not that the window has been redrawn,
        // hence the short pause before the shot.
        std::this_thread::sleep_for(500ms);
        s.run({"import", "-window", win, s.dir.file("tour.png").string()});
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(read_png(s.dir.file("tour.png"), shots[whole]));
    }
    ASSERT_EQ(shots[0].w, 1280u);
    ASSERT_EQ(shots[1].w, 1280u);
    // Equal widths and heights make the two buffers equally long, which the loop needs as it takes
    // its bound from the first one alone.
    ASSERT_EQ(shots[0].h, shots[1].h);
    int wrong = 0, first = -1;
    for (size_t i = 0; i < shots[0].px.size(); i += 3)
        if (std::memcmp(&shots[0].px[i], &shots[1].px[i], 3)) {
            if (first < 0) first = int(i / 3);
            wrong++;
        }
    // The pixel number is turned back into a place with the width 1280 checked above: number 12805
    // is x 5, y 10. When nothing differs, first is -1, but then the message is not printed.
    EXPECT_EQ(wrong, 0) << "first at x " << first % 1280 << " y " << first / 1280;
    // A real table, not two black windows.
    std::set<std::uint32_t> colours;
    for (unsigned y = 0; y < 960; y += 4)
        for (unsigned x = 0; x < 1280; x += 4) colours.insert(shots[0].at(x, y));
    EXPECT_GE(colours.size(), 4u);
}

TEST(Window, APaletteChangeIsShownWhereverItsColourStands) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // At scale 2 the changed colours' pixels are written as whole lines of the surface where
    // they can be, one by one elsewhere; at scale 1 one by one.
    for (int k : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        Session s;
        ASSERT_GE(s.x.display, 0);
        std::string win = s.start_iodemo(k);
        const fs::path& out = s.out;
        ASSERT_FALSE(win.empty()) << slurp(out) << slurp(s.dir.file("err.txt"));
        // The cursor out of the way.
        s.run({"xdotool", "mousemove", "--window", win, std::to_string(620 * k),
               std::to_string(460 * k)});
        s.run({"xdotool", "key", "--window", win, "c", "p"});
        ASSERT_TRUE(
            wait_for([&] { return slurp(out).find("saved 0") != std::string::npos; }, 15000ms));
        std::this_thread::sleep_for(300ms);
        s.run({"import", "-window", win, s.dir.file("window.png").string()});
        s.stop();
        Rgb fb, shown;
        ASSERT_TRUE(read_png(s.dir.file("iodemo.png"), fb));
        ASSERT_TRUE(read_png(s.dir.file("window.png"), shown));
        ASSERT_EQ(shown.w, 640u * k);
        EXPECT_EQ(fb.at(180, 100), 0xFFFF55u); // the bar of colour 4, yellow now
        int wrong = 0;
        for (unsigned y = 0; y < 480 * unsigned(k); y++)
            for (unsigned x = 0; x < 600 * unsigned(k); x++)
                if (shown.at(x, y) != fb.at(x / k, y / k)) wrong++;
        EXPECT_EQ(wrong, 0);
    }
}

#if KW_X_CURSOR_CHECKS
namespace {

// The X server's view of the window: the pointer's picture as the server shows it (XFixes), and
// the areas the program sends to the window (Damage, one event a rectangle).
struct XView {
    Display* display = nullptr;
    Damage damage = 0;
    int damage_event = 0, damage_error = 0;
    XView(const std::string& name, const std::string& window) {
        display = XOpenDisplay(name.c_str());
        if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) return;
        damage = XDamageCreate(display, Window(std::stoul(window)), XDamageReportRawRectangles);
        XSync(display, False);
    }
    ~XView() {
        if (display) XCloseDisplay(display);
    }
    // The rectangles sent to the window since the last call.
    int sent() {
        XSync(display, False);
        int n = 0;
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == damage_event + XDamageNotify) n++;
        }
        return n;
    }
    // The pointer as shown: one row of text a row of pixels ('X' black, '.' white, ' ' clear,
    // '?' any other colour), its hot spot after a '@'.
    std::string cursor() {
        XFixesCursorImage* im = XFixesGetCursorImage(display);
        if (!im) return "none";
        std::string s = std::to_string(im->width) + "x" + std::to_string(im->height) + "@" +
                        std::to_string(im->xhot) + "," + std::to_string(im->yhot) + "\n";
        for (int y = 0; y < im->height; y++) {
            for (int x = 0; x < im->width; x++) {
                std::uint32_t v = std::uint32_t(im->pixels[y * im->width + x]);
                s += v == 0 ? ' ' : v == 0xFF000000u ? 'X' : v == 0xFFFFFFFFu ? '.' : '?';
            }
            s += '\n';
        }
        XFree(im);
        return s;
    }
};

// iodemo's plus sign ('h'), hot spot at its centre, as `cursor` writes it at scale k.
std::string plus_at_scale(int k) {
    const char* rows[16] = {
        "                ", "                ", "      XXX       ", "      X.X       ",
        "      X.X       ", "      X.X       ", "  XXXXX.XXXXX   ", "  X.........X   ",
        "  XXXXX.XXXXX   ", "      X.X       ", "      X.X       ", "      X.X       ",
        "      XXX       ", "                ", "                ", "                "};
    std::string s = std::to_string(16 * k) + "x" + std::to_string(16 * k) + "@" +
                    std::to_string(7 * k) + "," + std::to_string(7 * k) + "\n";
    for (const char* row : rows)
        for (int r = 0; r < k; r++) {
            for (int c = 0; c < 16; c++) s += std::string(size_t(k), row[c]);
            s += '\n';
        }
    return s;
}

bool blank(const std::string& cursor) {
    return cursor.find_first_of("X.?", cursor.find('\n')) == std::string::npos;
}

} // namespace

// Where the window system can show it, the mouse driver's cursor is the window's own pointer,
// made from the driver's shape at the window's scale; a move then sends the window nothing.
// Where it cannot (a pixel that turns the screen's colour about, or the driver's cursor away
// from the hand: the program moved it), the window draws it as before.
TEST(Window, TheDriversCursorIsTheWindowsPointerAndAMoveAloneSendsNothing) {
    if (!have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Session s; // the display is 1400 x 1050; at scale 2 the window stands at (60, 45)
    ASSERT_GE(s.x.display, 0);
    std::string win = s.start_iodemo(2);
    const fs::path& out = s.out;
    ASSERT_FALSE(win.empty()) << slurp(out) << slurp(s.dir.file("err.txt"));
    XView xv(s.x.name(), win);
    ASSERT_TRUE(xv.display && xv.damage) << "no X display or no Damage extension";
    int keys = 0; // the keys iodemo has reported
    auto key = [&](const std::string& name) {
        s.run({"xdotool", "key", "--window", win, name});
        keys++;
        EXPECT_TRUE(wait_for(
            [&] {
                std::string got = slurp(out);
                int n = 0;
                for (size_t at = got.find("key "); at != std::string::npos;
                     at = got.find("key ", at + 1))
                    n++;
                return n >= keys;
            },
            10000ms))
            << name;
        std::this_thread::sleep_for(200ms); // a frame it asks for is shown by now
    };
    // 40 moves over the window from screen pixel (x0, y) to the right, then a click at the last,
    // so that the program has taken every move once its press is told: the rectangles sent
    // meanwhile. `k`, `ox`, `oy`: where the picture stands in the window.
    int k = 2, ox = 0, oy = 0;
    auto sweep = [&](int x0, int y) {
        xv.sent();
        std::vector<std::string> args = {"xdotool"};
        for (int i = 0; i < 40; i++)
            for (const std::string& a :
                 {std::string("mousemove"), std::string("--window"), win,
                  std::to_string(ox + k * (x0 + 3 * i) + k / 2), std::to_string(oy + k * y + k / 2),
                  std::string("sleep"), std::string("0.01")})
                args.push_back(a);
        args.insert(args.end(), {"click", "1"});
        s.run(args);
        std::string line = "press " + std::to_string(x0 + 3 * 39) + " " + std::to_string(y) + " ";
        EXPECT_TRUE(wait_for([&] { return slurp(out).find(line) != std::string::npos; }, 10000ms))
            << line << "in\n"
            << slurp(out);
        std::this_thread::sleep_for(200ms);
        return xv.sent();
    };
    // The picture in the window against the framebuffer: the pixels that differ.
    auto drawn_over = [&](Rgb& shown) {
        s.run({"import", "-window", win, s.dir.file("window.png").string()});
        Rgb fb;
        EXPECT_TRUE(read_png(s.dir.file("iodemo.png"), fb));
        EXPECT_TRUE(read_png(s.dir.file("window.png"), shown));
        int wrong = 0;
        for (unsigned y = 0; y < 960 && shown.w == 1280; y++)
            for (unsigned x = 0; x < 1280; x++)
                if (shown.at(x, y) != fb.at(x / 2, y / 2)) wrong++;
        return wrong;
    };
    key("p"); // the framebuffer as iodemo.png (no cursor in it)
    key("h");

    // The hand over the window: the plus sign is the pointer, twice its size as the picture is,
    // the hot spot too; moving it sends nothing and draws nothing.
    EXPECT_EQ(sweep(150, 200), 0);
    EXPECT_EQ(xv.cursor(), plus_at_scale(2));
    Rgb shown;
    EXPECT_EQ(drawn_over(shown), 0);

    // Hidden by the program: no pointer over the window; shown again: the plus sign.
    key("z");
    EXPECT_TRUE(blank(xv.cursor())) << xv.cursor();
    key("shift+z");
    EXPECT_EQ(xv.cursor(), plus_at_scale(2));

    // The program moves its cursor away from the hand: drawn there (its white centre at the
    // screen's 320, 240), the window's pointer blank; the next move of the hand takes it back.
    key("w");
    EXPECT_TRUE(blank(xv.cursor())) << xv.cursor();
    EXPECT_GT(drawn_over(shown), 0);
    EXPECT_EQ(shown.at(640, 480), 0xFFFFFFu);
    EXPECT_GT(sweep(50, 300), 0); // the drawn cursor taken off
    EXPECT_EQ(xv.cursor(), plus_at_scale(2));
    EXPECT_EQ(drawn_over(shown), 0);

    // A shape the window system cannot show (one pixel inverts the screen): drawn, and each
    // move sends its areas, as before.
    key("i");
    EXPECT_GT(sweep(150, 250), 20);
    EXPECT_TRUE(blank(xv.cursor())) << xv.cursor();
    EXPECT_GT(drawn_over(shown), 0);
    key("h");
    EXPECT_EQ(sweep(150, 210), 0);

    // The hand leaves the window: nothing of the cursor stays on the picture, and the pointer
    // outside is the desktop's own.
    s.run({"xdotool", "mousemove", "1390", "1040"});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(drawn_over(shown), 0);
    EXPECT_NE(xv.cursor(), plus_at_scale(2));

    // The pointer follows the window's scale: 1 in a 1000 x 700 window, the picture centred.
    s.run({"xdotool", "windowsize", "--sync", win, "1000", "700"});
    std::this_thread::sleep_for(300ms);
    k = 1, ox = 180, oy = 110;
    EXPECT_EQ(sweep(150, 300), 0);
    EXPECT_EQ(xv.cursor(), plus_at_scale(1));
    s.stop();
}
#endif

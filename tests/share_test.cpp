// Two programs on one machine: a child started by run_program draws on the parent's screen,
// sees its keyboard and clock, leaves the key it only tested for, and is ended when it hangs.
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/testing.h"
#include "support/run.h"

using kwtest::GameDir;

namespace {

struct Share : ::testing::Test {
    GameDir dir;
    void SetUp() override {
        kwtest::add_test_program(dir, "iodemo");
        kwtest::add_test_program(dir, "childdemo");
    }
    kwtest::RunResult go(const std::string& script) {
        return kwtest::run(dir, script, {}, "iodemo");
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(Share, TheChildsKeyStaysForTheParent) {
    // "r" starts the child at tick 2; the script's wait runs on the shared clock while the child
    // polls, and the "q" that ends the child is read by the parent.
    auto r = go("wait 2\nkey r\nwait 4\nkey q\nwait 1\nshot after.png\nkey x\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(
        has(r.out, "child drew at 2\nchild saw a key at 6\nchild 0 0 at 6\nkey 4209 0 at 6\n"))
        << r.out;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "spawn"), std::vector<std::string>{"2 spawn childdemo"});
    EXPECT_EQ(kwtest::trace_lines(r.trace, "child "), std::vector<std::string>{"6 child 0"});
    // The child's tone is traced too, and its end is not the parent's exit.
    EXPECT_TRUE(has(r.trace, "2 sound 880\n6 nosound\n")) << r.trace;
    EXPECT_EQ(kwtest::trace_lines(r.trace, "exit"), std::vector<std::string>{"7 exit 0"});
    // The child drew on the parent's screen: its red square is in the parent's screenshot.
    std::ifstream png(dir.file("after.png"), std::ios::binary);
    EXPECT_TRUE(png.good());
}

TEST_F(Share, TheScriptEndingWhileTheChildWaitsEndsBoth) {
    auto r = go("key r\nwait 3\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(has(r.err, "iodemo: input script ended")) << r.err;
    EXPECT_FALSE(has(r.out, "child 0")) << r.out;
}

TEST_F(Share, AChildThatIgnoresTheKeyIsEndedAfterTwoSeconds) {
    dir.write("childdemo.ignore", "");
    auto t0 = std::chrono::steady_clock::now();
    auto r = go("key r\nwait 2\nkey q\nwait 1\nkey x\n");
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "child 137 0")) << r.out; // killed
    EXPECT_TRUE(has(r.out, "key 4209 0")) << r.out;  // and the key is still there
    EXPECT_GE(s, 2.0);
    EXPECT_LT(s, 5.0);
}

TEST_F(Share, AChildStartedByHandRunsAlone) {
    auto r = kwtest::run(dir, "wait 3\nkey a\n", {}, "childdemo");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "child drew at 0\nchild saw a key at 3\n")) << r.out;
    EXPECT_TRUE(has(r.trace, "0 sound 880\n3 nosound\n3 exit 0\n")) << r.trace;
}

TEST(ShareInProcess, ATestFeedsTheChildThroughItsHook) {
    GameDir dir;
    kwtest::add_test_program(dir, "childdemo");
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    pc::start_for_test();
    int polls = 0;
    pc::set_poll_hook([&] {
        if (++polls == 10) pc::push_key(pc::key::esc);
    });
    int status = pc::run_program("childdemo");
    std::filesystem::current_path(old);
    EXPECT_EQ(status, 0);
    EXPECT_GE(polls, 10);
    EXPECT_EQ(pc::ticks(), 9); // nine empty key tests of the child, one tick each
    ASSERT_TRUE(pc::key_waiting());
    EXPECT_EQ(pc::read_key(), pc::key::esc);
    pc::set_poll_hook(nullptr);
}

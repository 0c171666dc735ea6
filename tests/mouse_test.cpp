// The PC's mouse driver, services 0-9, as the games call them.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"

namespace {

// Each test drives the driver by service number through `call`, then checks the returned registers
// or the state held in `pc::machine()`. That state carries over from call to call, so the order of
// calls within a test matters: a count read once is gone, and a range set earlier limits later
// moves. `pc::set_mouse` stands for the hand on the mouse, while service 4 is the program moving
// the cursor itself.
struct Mouse : ::testing::Test {
    void SetUp() override { pc::start_for_test(); }
    pc::Regs call(int ax, int bx = 0, int cx = 0, int dx = 0,
                  const std::uint16_t* masks = nullptr) {
        pc::Regs in{}, out{};
        in.x.ax = std::uint16_t(ax);
        in.x.bx = std::uint16_t(bx);
        in.x.cx = std::uint16_t(cx);
        in.x.dx = std::uint16_t(dx);
        pc::mouse_service(in, out, masks);
        return out;
    }
    int level() { return pc::machine().cursor_level; }
};

} // namespace

TEST_F(Mouse, ResetAnswersThatADriverIsThereAndHidesTheCursor) {
    // Shown first, so that the fall from 0 to -1 proves the reset hid the cursor.
    call(1);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(call(0).x.ax, 0xFFFF);
    EXPECT_EQ(level(), -1);
    pc::machine().mouse_present = 0; // --no-mouse
    EXPECT_EQ(call(0).x.ax, 0);
    EXPECT_EQ(call(3).x.bx, 0); // registers come back as they went
}

TEST_F(Mouse, ShowNeverRaisesTheCounterAboveVisible) {
    call(0);
    call(2);
    EXPECT_EQ(level(), -2);
    call(1);
    call(1); // as centercursor: visible again after two hides
    EXPECT_EQ(level(), 0);
    // A show at 0 must not count, or the single hide below would leave 0 instead of -1.
    call(1);
    EXPECT_EQ(level(), 0);
    call(2);
    EXPECT_EQ(level(), -1);
}

TEST_F(Mouse, RangesKeepThePositionInside) {
    call(0);
    call(7, 0, 0, 620);
    call(8, 0, 0, 460);
    call(4, 0, 700, 470);
    auto p = call(3);
    EXPECT_EQ(p.x.cx, 620);
    EXPECT_EQ(p.x.dx, 460);
    pc::set_mouse(-5, 10, false);
    p = call(3);
    EXPECT_EQ(p.x.cx, 0);
    EXPECT_EQ(p.x.dx, 10);
    call(4, 0, 315, 235);
    // The position 315 lies below 350 to 400, so setting the range moves it to 350 without any
    // mouse movement.
    call(7, 0, 400, 350); // minimum and maximum in either order
    EXPECT_EQ(call(3).x.cx, 350);
}

TEST_F(Mouse, PressAndReleaseInformation) {
    call(0);
    pc::set_mouse(100, 50, true);
    pc::set_mouse(200, 60, true); // dragging: the press stays where it was
    auto p = call(5, 0);
    EXPECT_EQ(p.x.ax & 1, 1);
    EXPECT_EQ(p.x.bx, 1);
    EXPECT_EQ(p.x.cx, 100);
    EXPECT_EQ(p.x.dx, 50);
    EXPECT_EQ(call(3).x.bx & 1, 1);
    // Reading the press count clears it, so bx falls from 1 to 0.
    p = call(5, 0); // no new press, the last one's place is kept
    EXPECT_EQ(p.x.bx, 0);
    EXPECT_EQ(p.x.cx, 100);
    pc::set_mouse(210, 70, false);
    p = call(6, 0);
    EXPECT_EQ(p.x.ax & 1, 0);
    EXPECT_EQ(p.x.bx, 1);
    EXPECT_EQ(p.x.cx, 210);
    EXPECT_EQ(p.x.dx, 70);
    EXPECT_EQ(call(5, 0).x.ax & 1, 0);
}

TEST_F(Mouse, TheCursorShapeComesFromTheMasks) {
    std::uint16_t arrow[32];
    // Every word differs, 0x1000 to 0x101F, so checking both ends reveals a shifted or shortened
    // copy.
    for (int i = 0; i < 32; i++) arrow[i] = std::uint16_t(0x1000 + i);
    call(0);
    call(9, 3, 4, 0, arrow);
    const pc::Machine& m = pc::machine();
    EXPECT_EQ(m.hot_x, 3);
    EXPECT_EQ(m.hot_y, 4);
    EXPECT_EQ(m.cursor_masks[0], 0x1000);
    EXPECT_EQ(m.cursor_masks[31], 0x101F);
}

TEST_F(Mouse, TheCursorIsNeverDrawnIntoTheFramebuffer) {
    pc::open_graphics();
    call(0);
    call(1);
    // Puts the shown cursor inside the square scanned below.
    call(4, 0, 10, 10);
    for (int i = 0; i < 5; i++) call(3);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++) ASSERT_EQ(pc::get_pixel(x, y), 0) << x << "," << y;
}

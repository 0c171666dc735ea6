// The screen saver's two walking figures, four frames of a stride each, drawn facing right; the
// leftward frames are their mirror images. A frame is 71 x 71 on black, the size of the bar
// that the saver erases a frame with.
#include <cmath>

#include "art.h"

namespace art {

namespace {

constexpr int size = 71;

void thick_line(Canvas& c, int x1, int y1, int x2, int y2, int colour) {
    for (int d = 0; d < 2; d++) c.line(x1 + d, y1, x2 + d, y2, colour);
}

// A leg from the hip, swung by `swing` (-1 back ... 1 forward), with its shoe pointing ahead.
void leg(Canvas& c, int hip_x, int hip_y, int length, double swing, int colour, int shoe) {
    int foot_x = hip_x + static_cast<int>(std::lround(swing * length * 0.55));
    int foot_y = hip_y + static_cast<int>(std::lround(length * std::cos(swing * 0.6)));
    thick_line(c, hip_x, hip_y, foot_x, foot_y, colour);
    c.fill_rect(foot_x - 1, foot_y, foot_x + 5, foot_y + 2, shoe);
}

// An arm from the shoulder, swinging out to its side of the body (side -1 left, 1 right) by
// `swing` (0 ... 1), so that it never crosses the card it hangs from.
void arm(Canvas& c, int sx, int sy, int length, int side, double swing, int colour, int hand) {
    int hx = sx + side * static_cast<int>(std::lround(2 + swing * length * 0.45));
    int hy = sy + static_cast<int>(std::lround(length * (1.0 - 0.3 * swing)));
    thick_line(c, sx, sy, hx, hy, colour);
    c.fill_circle(hx + 0.5, hy, 2.2, hand);
}

// The stride: legs and arms swing in opposite phase, four steps to a cycle.
constexpr double swings[4] = {1.0, 0.0, -1.0, 0.0};

// The card man: a playing card with a head, arms and legs; the ace of hearts walking.
Canvas card_man(int frame, const MapFile& suits) {
    Canvas c(size, size, 0);
    const double s = swings[frame];
    const int bob = frame % 2 ? 0 : 1; // the body is lowest with the legs apart
    leg(c, 30, 50 + bob, 17, -s, 7, 8);
    arm(c, 21, 22 + bob, 17, -1, (1 + s) / 2, 7, 14);
    c.fill_rect(22, 17 + bob, 47, 52 + bob, 15);
    c.frame(22, 17 + bob, 47, 52 + bob, 4);
    Canvas heart = paint(suits.at("large_hearts"));
    c.blit(heart, 27, 26 + bob, 15);
    Canvas tiny = paint(suits.at("tiny_hearts"));
    c.blit(tiny, 24, 19 + bob, 15);
    c.blit(tiny.turned(), 41, 44 + bob, 15);
    leg(c, 39, 50 + bob, 17, s, 7, 8);
    arm(c, 47, 22 + bob, 17, 1, (1 - s) / 2, 7, 14);
    // the head: yellow, an eye and a smile towards the way it walks
    c.fill_circle(35, 9 + bob, 7.5, 14);
    c.set(38, 7 + bob, 0);
    c.set(39, 7 + bob, 0);
    c.line(36, 12 + bob, 40, 11 + bob, 4);
    c.fill_rect(28, 1 + bob, 41, 3 + bob, 6); // a brown fringe
    return c;
}

// The King: crown, beard, a red robe with an ermine hem and a sceptre carried ahead.
Canvas king(int frame) {
    Canvas c(size, size, 0);
    const double s = swings[frame];
    const int bob = frame % 2 ? 0 : 1;
    leg(c, 31, 56 + bob, 12, -s, 1, 6);
    leg(c, 38, 56 + bob, 12, s, 1, 6);
    // robe
    c.fill_poly({26.0, 20.0 + bob, 44.0, 20.0 + bob, 51.0, 58.0 + bob, 19.0, 58.0 + bob}, 4);
    c.fill_rect(19, 55 + bob, 51, 58 + bob, 15);
    for (int x = 21; x < 51; x += 4) c.set(x, 56 + bob, 0);
    c.line(35, 22 + bob, 35, 55 + bob, 14); // gold seam
    // arm with the sceptre, swinging a little
    int hx = 47 + static_cast<int>(std::lround(s * 3)), hy = 38 + bob;
    thick_line(c, 40, 24 + bob, hx, hy, 12);
    c.line(hx + 3, hy - 20, hx - 1, hy + 10, 14);
    c.line(hx + 4, hy - 20, hx, hy + 10, 14);
    c.fill_circle(hx + 3.5, hy - 22, 3, 14);
    c.set(hx + 3, hy - 22, 4);
    c.fill_circle(hx + 0.5, hy, 2.2, 14);
    // head, beard, crown
    c.fill_circle(35, 13 + bob, 6.5, 14);
    c.fill_poly({29.0, 14.0 + bob, 42.0, 14.0 + bob, 39.0, 23.0 + bob, 32.0, 23.0 + bob}, 7);
    c.set(38, 11 + bob, 0);
    c.set(39, 11 + bob, 0);
    c.fill_rect(28, 4 + bob, 42, 7 + bob, 14);
    for (int x : {28, 33, 38, 42}) c.fill_rect(x, 1 + bob, x + (x == 42 ? 0 : 1), 4 + bob, 14);
    c.set(35, 5 + bob, 4);
    c.set(31, 5 + bob, 1);
    c.set(39, 5 + bob, 1);
    return c;
}

} // namespace

std::vector<Canvas> walker_frames(int figure, const MapFile& suits) {
    std::vector<Canvas> right;
    for (int f = 0; f < 4; f++) right.push_back(figure == 0 ? card_man(f, suits) : king(f));
    std::vector<Canvas> out = right;
    for (const auto& c : right) out.push_back(c.mirrored());
    return out;
}

} // namespace art

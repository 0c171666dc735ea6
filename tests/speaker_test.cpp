// The PC speaker's sound: the square wave's pitch and loudness, soft starts and stops, the
// silent frequencies and the mute key's flag.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace {

std::vector<float> render(int n) {
    std::vector<float> v(size_t(n), 0);
    pc::rt::speaker_render(v.data(), n);
    return v;
}

float peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); i++) p = std::max(p, std::fabs(v[i]));
    return p;
}

struct Speaker : ::testing::Test {
    void SetUp() override {
        pc::start_for_test();
        pc::nosound();
        render(4800); // let an earlier test's tone die away
    }
};

} // namespace

TEST_F(Speaker, ASquareWaveAtThePitchAndVolume) {
    pc::sound(440);
    auto v = render(48000);
    int crossings = 0;
    for (size_t i = 1; i < v.size(); i++)
        if ((v[i - 1] < 0) != (v[i] < 0)) crossings++;
    EXPECT_NEAR(crossings, 880, 3);
    EXPECT_NEAR(peak(v, 1000), 0.30 * 0.5, 0.02); // --volume 30 by default
    // Each edge is spread over a couple of samples (band-limited), not one full-height jump.
    float jump = 0;
    for (size_t i = 1; i < v.size(); i++) jump = std::max(jump, std::fabs(v[i] - v[i - 1]));
    EXPECT_LT(jump, 1.7f * 0.15f);
}

TEST_F(Speaker, StartsAndStopsWithoutAClick) {
    pc::sound(1000);
    auto start = render(48);
    EXPECT_LT(std::fabs(start[0]), 0.01f);
    EXPECT_LT(peak(start), 0.15f * 0.3f); // still ramping after 1 ms
    render(4800);
    pc::nosound();
    auto stop = render(480);
    EXPECT_GT(peak({stop.begin(), stop.begin() + 20}), 0.05f); // fades, no cut
    EXPECT_EQ(peak(stop, 300), 0.0f);                          // silent within about 6 ms
}

TEST_F(Speaker, InaudibleFrequenciesAndMuteAreSilent) {
    for (int hz : {19, 20001, 0, -5}) {
        pc::sound(hz);
        EXPECT_EQ(peak(render(2400)), 0.0f) << hz;
    }
    pc::sound(20);
    EXPECT_GT(peak(render(4800)), 0.1f);
    pc::machine().muted = 1; // Ctrl+F8
    render(480);
    EXPECT_EQ(peak(render(2400)), 0.0f);
    pc::machine().muted = 0;
    pc::machine().volume = 100;
    pc::sound(300);
    EXPECT_NEAR(peak(render(4800), 2400), 0.5f, 0.03f);
}

TEST_F(Speaker, ToneChangesSoundAtTheirOwnSampleWhateverTheBuffer) {
    // A 35 ms click made between two 2048-sample buffers keeps its time and its length.
    const std::int64_t t0 = 5'000'000'000, ms = 1'000'000;
    pc::sound(1000);
    pc::rt::speaker_note_change(t0 + 10 * ms);
    pc::nosound();
    pc::rt::speaker_note_change(t0 + 45 * ms);
    std::vector<float> v(4096, 0);
    pc::rt::speaker_render_at(v.data(), 2048, t0);
    pc::rt::speaker_render_at(v.data() + 2048, 2048, t0 + 2048 * 1'000'000'000LL / 48000);
    int first = -1, last = -1;
    for (int i = 0; i < 4096; i++)
        if (v[size_t(i)] != 0) {
            if (first < 0) first = i;
            last = i;
        }
    EXPECT_NEAR(first, 480, 2);       // 10 ms in
    EXPECT_NEAR(last, 2160 + 192, 4); // 45 ms, then the 4 ms fade
}

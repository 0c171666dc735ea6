// The music player: the eight note tables against their fixed figures, the title lines, and how
// tunes steps a piece by the headless clock (note lengths, grace notes, ends, switches).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/testing.h"
#include "settings/settings.h"
#include "sound/sound.h"

namespace {

using Note = std::pair<int, int>; // Hz, ticks

struct Piece {
    int k;
    const std::int16_t* notes;
    const std::int16_t* lengths;
    int n, ticks;
    std::set<int> used;
    std::vector<Note> first, last;
};

const std::vector<Piece> pieces = {
    {1,
     notes1,
     lengths1,
     96,
     304,
     {2, 4, 8},
     {{247, 2}, {294, 2}, {247, 2}, {294, 2}, {247, 2}, {294, 2}, {622, 2}, {587, 2}},
     {{1109, 4}, {1175, 8}}},
    {2,
     notes2,
     lengths2,
     193,
     400,
     {0, 1, 2, 3, 4, 6, 8},
     {{262, 4}, {196, 1}, {220, 1}, {247, 1}, {262, 4}, {196, 1}, {220, 1}, {247, 1}},
     {{988, 6}, {784, 6}}},
    {3,
     notes3,
     lengths3,
     220,
     1284,
     {1, 2, 3, 4, 8, 12, 16, 32},
     {{80, 2}, {104, 2}, {139, 2}, {175, 2}, {208, 2}, {277, 2}, {349, 2}, {277, 2}},
     {{622, 4}, {622, 32}}},
    {4,
     notes4,
     lengths4,
     106,
     134,
     {1, 2, 4},
     {{440, 1}, {523, 1}, {494, 1}, {440, 1}, {659, 1}, {494, 1}, {523, 1}, {587, 1}},
     {{880, 2}, {784, 4}}},
    {5,
     notes5,
     lengths5,
     94,
     498,
     {2, 4, 8, 12},
     {{294, 4}, {392, 4}, {440, 4}, {466, 4}, {523, 4}, {587, 12}, {587, 4}, {523, 4}},
     {{392, 2}, {392, 12}}},
    {6,
     notes6,
     lengths6,
     165,
     255,
     {1, 2, 4, 8},
     {{494, 4}, {587, 2}, {587, 2}, {784, 2}, {784, 2}, {988, 4}, {1175, 1}, {1047, 1}},
     {{1047, 1}, {880, 1}}},
    {7,
     notes7,
     lengths7,
     74,
     294,
     {2, 4, 8, 16},
     {{659, 2}, {831, 4}, {831, 4}, {831, 4}, {740, 2}, {659, 2}, {988, 8}, {988, 2}},
     {{659, 2}, {659, 16}}},
    {8,
     notes8,
     lengths8,
     31,
     116,
     {2, 4, 8, 12},
     {{349, 12}, {311, 4}, {277, 2}, {262, 2}, {233, 8}, {262, 2}, {277, 2}, {349, 4}},
     {{233, 2}, {262, 12}}},
};

void PrintTo(const Piece& p, std::ostream* os) {
    *os << "piece " << p.k;
}

std::string name(const ::testing::TestParamInfo<Piece>& info) {
    return "piece" + std::to_string(info.param.k);
}

// A whole-hertz equal-tempered pitch (A4 = 440), or the tables' 80 Hz floor for a lower bass.
bool tempered(int hz) {
    if (hz == 80) return true;
    for (int m = 0; m < 128; m++)
        if (int(std::lround(440.0 * std::pow(2.0, (m - 69) / 12.0))) == hz) return true;
    return false;
}

class Table : public ::testing::TestWithParam<Piece> {};

TEST_P(Table, MeetsItsFigures) {
    const Piece& p = GetParam();
    ASSERT_EQ(p.notes[0], p.n);
    EXPECT_EQ(p.lengths[0], 0);
    int total = 0;
    std::set<int> used;
    for (int i = 1; i <= p.n; i++) {
        total += p.lengths[i];
        used.insert(p.lengths[i]);
        EXPECT_GE(p.notes[i], 80) << "note " << i;
        EXPECT_LE(p.notes[i], 1319) << "note " << i;
        EXPECT_TRUE(tempered(p.notes[i])) << "note " << i << ": " << p.notes[i] << " Hz";
    }
    EXPECT_EQ(total, p.ticks);
    EXPECT_EQ(used, p.used);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Note(p.notes[i + 1], p.lengths[i + 1]), p.first[i]) << "note " << i + 1;
    EXPECT_EQ(Note(p.notes[p.n - 1], p.lengths[p.n - 1]), p.last[0]);
    EXPECT_EQ(Note(p.notes[p.n], p.lengths[p.n]), p.last[1]);
}

INSTANTIATE_TEST_SUITE_P(Music, Table, ::testing::ValuesIn(pieces), name);

// Piece 2's fast scales: 24 grace notes in six runs of four from note 162 to note 190, each
// run landing on a note that lasts.
TEST(Tables, GraceNotesOfPieceTwo) {
    std::vector<int> grace;
    for (int i = 1; i <= notes2[0]; i++)
        if (lengths2[i] == 0) grace.push_back(i);
    ASSERT_EQ(grace.size(), 24u);
    EXPECT_EQ(grace.front(), 162);
    EXPECT_EQ(grace.back(), 190);
    for (size_t r = 0; r < 6; r++) {
        int first = grace[4 * r];
        for (int j = 1; j < 4; j++) EXPECT_EQ(grace[4 * r + j], first + j) << "run " << r + 1;
        EXPECT_GT(lengths2[first + 4], 0) << "run " << r + 1;
    }
}

TEST(Titles, NumberedAndWithinTheirSpace) {
    // Page 2 lists them in the triplex font, size 1, from x 0; the piece numbers start at 410.
    pc::start_for_test();
    pc::set_text_style(pc::triplex_font, 1);
    for (int k = 1; k <= 8; k++) {
        const std::string t = tunetitles[k - 1];
        EXPECT_EQ(t.substr(0, 3), std::to_string(k) + ") ");
        EXPECT_NE(t.find(": "), std::string::npos) << t; // composer: work
        int w = pc::text_width(t.c_str());
        EXPECT_GT(w, 100) << t;
        EXPECT_LT(w, 405) << t;
    }
}

// The speaker's changes as the PC traces them: "TICKS sound HZ" and "TICKS nosound".
struct Change {
    int tick, hz; // hz 0 for nosound
    bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Change& c) {
    return os << "(" << c.tick << ", " << c.hz << ")";
}

// Each test runs on a fresh headless machine with music and sound effects on, at position 1,
// and reads back the speaker changes it caused from a private trace file.
class Player : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::start_for_test();
        data[3] = 1;
        data[4] = 1;
        tunes(0);
        trace_ = std::tmpfile();
        ASSERT_NE(trace_, nullptr);
        pc::machine().trace_fd = fileno(trace_);
    }
    void TearDown() override {
        pc::machine().trace_fd = -1;
        std::fclose(trace_);
        data[3] = 1;
        data[4] = 1;
    }
    // One tick passes: without a script, a key test that finds no key is one tick.
    static void tick() {
        int before = pc::ticks();
        pc::key_waiting();
        ASSERT_EQ(pc::ticks(), before + 1);
    }
    // The same across the wrap of the 32-bit count, where before + 1 would overflow.
    static void tick_raw() { pc::key_waiting(); }
    static int tone() { return pc::machine().tone_hz; }
    // The changes traced since the last call.
    std::vector<Change> changes() {
        std::string text;
        char buf[4096];
        ssize_t got;
        while ((got = pread(fileno(trace_), buf, sizeof buf, read_)) > 0) {
            text.append(buf, size_t(got));
            read_ += got;
        }
        std::vector<Change> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            int t = 0, hz = 0;
            if (std::sscanf(line.c_str(), "%d sound %d", &t, &hz) == 2)
                out.push_back({t, hz});
            else if (std::sscanf(line.c_str(), "%d nosound", &t) == 1)
                out.push_back({t, 0});
        }
        return out;
    }

  private:
    std::FILE* trace_ = nullptr;
    off_t read_ = 0;
};

// Every piece, stepped by a caller that calls twice in every tick: note i sounds exactly
// lengths[i] + 1 ticks (a length is over only once more than it has passed, so a grace note
// goes at the next tick), then the call that ends the last note silences and returns 1, and the
// next call starts the piece again at once.
TEST_F(Player, PlaysEveryPieceNoteByNote) {
    for (const Piece& p : pieces) {
        SCOPED_TRACE("piece " + std::to_string(p.k));
        tunes(0);
        changes();
        const int t0 = pc::ticks();
        std::vector<Change> want;
        int at = t0;
        for (int i = 1; i <= p.n; i++) {
            if (i > 1) want.push_back({at, 0});
            want.push_back({at, p.notes[i]});
            at += p.lengths[i] + 1;
        }
        want.push_back({at, 0});
        const int end = at;

        int ended = -1;
        while (pc::ticks() <= end + 1 && ended < 0) {
            if (tunes(p.k) == 1) {
                ended = pc::ticks();
                break;
            }
            ASSERT_EQ(tunes(p.k), 0) << "at tick " << pc::ticks();
            tick();
        }
        EXPECT_EQ(ended, end);
        EXPECT_EQ(tone(), 0);
        EXPECT_EQ(changes(), want);

        EXPECT_EQ(tunes(p.k), 0);
        EXPECT_EQ(tone(), p.notes[1]);
        EXPECT_EQ(changes(), (std::vector<Change>{{end, p.notes[1]}}));
    }
}

// A caller that comes back late moves on at its first call after the length has passed, and
// one that stops calling leaves the note sounding.
TEST_F(Player, NoteLastsUntilTheNextCallAfterItsLength) {
    ASSERT_EQ(tunes(7), 0); // E5 for 2 ticks
    for (int i = 0; i < 10; i++) tick();
    EXPECT_EQ(tone(), 659);
    changes();
    EXPECT_EQ(tunes(7), 0);
    const int late = pc::ticks();
    EXPECT_EQ(changes(), (std::vector<Change>{{late, 0}, {late, 831}})); // G-sharp for 4 ticks
    for (int i = 0; i < 4; i++) tick();
    tunes(7);
    EXPECT_TRUE(changes().empty()) << "a length of 4 is not over after exactly 4 ticks";
    tick();
    tunes(7); // the next G-sharp, struck again
    EXPECT_EQ(changes(), (std::vector<Change>{{late + 5, 0}, {late + 5, 831}}));
}

TEST_F(Player, StoppingSilencesAtOnceAndTheNextPieceStartsFromItsFirstNote) {
    for (int i = 0; i < 20; i++) {
        tunes(1);
        tick();
    }
    ASSERT_NE(tone(), 0);
    EXPECT_EQ(tunes(0), 1);
    EXPECT_EQ(tone(), 0);
    EXPECT_EQ(tunes(5), 0);
    EXPECT_EQ(tone(), notes5[1]);
    tick();
    EXPECT_EQ(tunes(5), 0);
    EXPECT_EQ(tone(), notes5[1]); // its first note is 4 ticks long
}

// With the music switch off every call silences and reports the piece as done, so a screen that
// plays its piece once marks it played at its first call; any other value counts as on.
TEST_F(Player, MusicSwitch) {
    tunes(3);
    tick();
    ASSERT_EQ(tone(), 80);
    data[3] = 0;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(tunes(3), 1);
        EXPECT_EQ(tone(), 0);
        tick();
    }
    data[3] = 2;
    EXPECT_EQ(tunes(3), 0);
    EXPECT_EQ(tone(), 80); // from the top: the position went back to 1
}

// Only a hand-edited settings file gives a piece number outside 0 to 8: it plays nothing.
TEST_F(Player, PieceOutsideTheRangePlaysNothing) {
    for (int piece : {9, -1, 1000}) {
        tunes(4);
        tick();
        tick();
        ASSERT_NE(tone(), 0);
        EXPECT_EQ(tunes(piece), 1) << piece;
        EXPECT_EQ(tone(), 0) << piece;
        EXPECT_EQ(tunes(4), 0);
        EXPECT_EQ(tone(), notes4[1]) << "starts again from the first note";
    }
}

// A caller that switches to a shorter piece without stopping the longer one first must not send
// the player past the end of the shorter piece's tables.
TEST_F(Player, ShorterPieceAfterALongerOneHalfPlayed) {
    for (int i = 0; i < 400; i++) { // well past note 32, piece 8's end
        tunes(3);
        tick();
    }
    EXPECT_EQ(tunes(8), 0);
    EXPECT_EQ(tone(), notes8[1]);
}

// The difference of the 32-bit tick counts stays right when the count wraps round.
TEST_F(Player, NoteAcrossTheWrapOfTheTickCount) {
    pc::machine().virtual_cycles = std::uint64_t(0x7FFFFFFE) << 16;
    ASSERT_EQ(pc::ticks(), 0x7FFFFFFE);
    tunes(5); // D4 for 4 ticks
    for (int i = 0; i < 4; i++) {
        tick_raw();
        tunes(5);
        EXPECT_EQ(tone(), 294) << "after " << i + 1 << " ticks";
    }
    tick_raw();
    tunes(5);
    EXPECT_EQ(tone(), 392);
}

TEST_F(Player, CardClick) {
    std::uint64_t before = pc::machine().virtual_cycles;
    cardclick();
    EXPECT_EQ(tone(), 0);
    EXPECT_EQ(pc::machine().virtual_cycles - before, 35u * 1193182 / 1000); // 35 ms
    std::vector<Change> c = changes();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].hz, 523);
    EXPECT_EQ(c[1].hz, 0);
    for (int off : {0, 2}) {
        data[4] = off;
        before = pc::machine().virtual_cycles;
        cardclick();
        EXPECT_TRUE(changes().empty()) << "switch " << off;
        EXPECT_EQ(pc::machine().virtual_cycles, before);
    }
}

} // namespace

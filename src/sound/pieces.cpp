// The eight pieces the music player knows: their note tables, built from the scores in
// piece1.inc ... piece8.inc, and the title lines the options list them by.
#include <cstddef>
#include <cstdint>

#include "sound/sound.h"

namespace {

// Equal-tempered pitches (A4 = 440 Hz) rounded to whole hertz, under both spellings where the
// scores need them. The speaker tables stop at 80 Hz: a lower bass note is raised to that floor.
// clang-format off
enum Pitch : std::int16_t {
    Db2up = 80,
    E2 = 82, F2 = 87, Fs2 = 92, Gb2 = Fs2, G2 = 98, Gs2 = 104, Ab2 = Gs2, A2 = 110, As2 = 117,
    Bb2 = As2, B2 = 123,
    C3 = 131, Cs3 = 139, Db3 = Cs3, D3 = 147, Ds3 = 156, Eb3 = Ds3, E3 = 165, F3 = 175,
    Fs3 = 185, Gb3 = Fs3, G3 = 196, Gs3 = 208, Ab3 = Gs3, A3 = 220, As3 = 233, Bb3 = As3,
    B3 = 247, Cb4 = B3,
    C4 = 262, Cs4 = 277, Db4 = Cs4, D4 = 294, Ds4 = 311, Eb4 = Ds4, E4 = 330, F4 = 349,
    Fs4 = 370, Gb4 = Fs4, G4 = 392, Gs4 = 415, Ab4 = Gs4, A4 = 440, As4 = 466, Bb4 = As4,
    B4 = 494, Cb5 = B4,
    C5 = 523, Cs5 = 554, Db5 = Cs5, D5 = 587, Ds5 = 622, Eb5 = Ds5, E5 = 659, F5 = 698,
    Fs5 = 740, Gb5 = Fs5, G5 = 784, Gs5 = 831, Ab5 = Gs5, A5 = 880, As5 = 932, Bb5 = As5,
    B5 = 988, Cb6 = B5,
    C6 = 1047, Cs6 = 1109, Db6 = Cs6, D6 = 1175, Ds6 = 1245, Eb6 = Ds6, E6 = 1319,
};
// clang-format on

} // namespace

// Each score lists its notes as N(pitch, ticks); it is read twice, once for the pitches and once
// for the lengths, so a note's pitch and length are written side by side in one place.
#define N(hz, len) hz,
constexpr std::int16_t notes1[] = {
    96,
#include "sound/piece1.inc"
};
constexpr std::int16_t notes2[] = {
    193,
#include "sound/piece2.inc"
};
constexpr std::int16_t notes3[] = {
    220,
#include "sound/piece3.inc"
};
constexpr std::int16_t notes4[] = {
    106,
#include "sound/piece4.inc"
};
constexpr std::int16_t notes5[] = {
    94,
#include "sound/piece5.inc"
};
constexpr std::int16_t notes6[] = {
    165,
#include "sound/piece6.inc"
};
constexpr std::int16_t notes7[] = {
    74,
#include "sound/piece7.inc"
};
constexpr std::int16_t notes8[] = {
    31,
#include "sound/piece8.inc"
};
#undef N

#define N(hz, len) len,
constexpr std::int16_t lengths1[] = {
    0,
#include "sound/piece1.inc"
};
constexpr std::int16_t lengths2[] = {
    0,
#include "sound/piece2.inc"
};
constexpr std::int16_t lengths3[] = {
    0,
#include "sound/piece3.inc"
};
constexpr std::int16_t lengths4[] = {
    0,
#include "sound/piece4.inc"
};
constexpr std::int16_t lengths5[] = {
    0,
#include "sound/piece5.inc"
};
constexpr std::int16_t lengths6[] = {
    0,
#include "sound/piece6.inc"
};
constexpr std::int16_t lengths7[] = {
    0,
#include "sound/piece7.inc"
};
constexpr std::int16_t lengths8[] = {
    0,
#include "sound/piece8.inc"
};
#undef N

// Entry 0 of each notes table is its count: keep it true to the score.
template <std::size_t K> constexpr bool counted(const std::int16_t (&table)[K]) {
    return table[0] + 1 == int(K);
}
static_assert(counted(notes1) && counted(notes2) && counted(notes3) && counted(notes4) &&
              counted(notes5) && counted(notes6) && counted(notes7) && counted(notes8));

// Listed on the second options page in the triplex font at size 1, left of the piece numbers
// at x 410, so each line stays within about 400 pixels.
const char* const tunetitles[8] = {
    "1) Mozart: Symphony No. 40, K. 550", "2) Mozart: Symphony No. 41, K. 551",
    "3) Chopin: Fantaisie-Impromptu",     "4) Bach: Fugue in A minor, BWV 944",
    "5) Tchaikovsky: Old French Song",    "6) Beethoven: Rage over a Lost Penny",
    "7) Vivaldi: Spring, Four Seasons",   "8) Chopin: Funeral March, Sonata 2",
};

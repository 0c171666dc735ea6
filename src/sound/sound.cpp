// The music player: one step of the chosen piece per call, timed by the BIOS clock, and the
// click of a played card.
#include "sound/sound.h"

#include <cstdint>

#include "platform/pc.h"
#include "settings/settings.h"

// The position in the piece being played; shared by all pieces, so callers stop the music
// with tunes(0) before they start another one.
static std::uint16_t cnt = 1;  // the note to start next, 1 at the start of a piece
static std::int32_t start = 0; // the tick count at which the sounding note began
static std::int32_t end = 0;   // the tick count read by this call

static const std::int16_t* const notetables[9] = {nullptr, notes1, notes2, notes3, notes4,
                                                  notes5,  notes6, notes7, notes8};
static const std::int16_t* const lengthtables[9] = {
    nullptr, lengths1, lengths2, lengths3, lengths4, lengths5, lengths6, lengths7, lengths8};

static int stopmusic() {
    pc::nosound();
    cnt = 1;
    return 1;
}

int tunes(int piece) {
    // Only a hand-edited settings file can name a piece outside 1 to 8: it plays nothing, like 0.
    if (piece < 1 || piece > 8 || data[3] == 0) return stopmusic();
    const std::int16_t* notes = notetables[piece];
    const std::int16_t* lengths = lengthtables[piece];
    int n = notes[0];

    // A longer piece left half-played without tunes(0) can leave the position past the end of
    // this one; that counts as the start rather than reading beyond the tables.
    if (cnt > n + 1) cnt = 1;

    end = pc::ticks();
    // The clock's difference is taken modulo 2^32 and read as signed, as the 32-bit tick counts
    // always were; a note is due only once its full length has passed.
    std::int32_t elapsed = std::int32_t(std::uint32_t(end) - std::uint32_t(start));
    if (cnt == 1 || elapsed > lengths[cnt - 1]) {
        pc::nosound();
        if (cnt <= n) {
            pc::sound(notes[cnt]);
            start = end;
            cnt++;
        } else {
            cnt = 1;
        }
    }
    // The next step is due when the sounding note has had its full length, or at once when the
    // piece starts again.
    std::uint32_t next = std::uint32_t(start) + std::uint32_t(lengths[cnt - 1]) + 1;
    pc::due_at(cnt == 1 ? end : std::int32_t(next));
    return cnt == 1 ? 1 : 0;
}

// The click is held for a fixed 35 ms of real time: a counted busy loop would be too short to
// hear on any machine of today. Only a switch of exactly 1 counts as on.
void cardclick() {
    if (data[4] != 1) return;
    pc::sound(523);
    pc::delay_ms(35);
    pc::nosound();
}

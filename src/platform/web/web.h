// The web page's JavaScript that the PC calls (web/kwweb.js).
#pragma once

extern "C" {
// Gives the page its turn for `ms` milliseconds, or less when an input event wakes the program;
// `ms` < 0: until an input event, 0: the page's turn and back at once.
void kw_sleep(int ms);
void kw_wake();
// Shows a frame: of 640 x 480 pixels (ImageData bytes: R, G, B, A) the bands of rows that
// changed, `n` pairs of a first row and a count of rows.
void kw_present(const void* rgba, const int* bands, int n);
// Offers the file `path` of the page's file system as a download named `name`; 0 when the file
// cannot be read.
int kw_download(const char* path, const char* name, const char* type);
void kw_toggle_fullscreen();
// Starts the sound after the player's first key or click (the browser allows no sooner).
void kw_audio_start();
// The speaker's tone from now on (0 Hz: silence), sounding `delay` seconds from now, at
// `amplitude` (0 to 1); the output runs again if it was suspended.
void kw_audio_tone(int hz, double amplitude, double delay);
// Suspends the output (silence).
void kw_audio_pause();
// The game has ended: the page says so and writes the files out.
void kw_ended();

// What the page calls (web/pre.js): the page hidden or left, while it still runs; the game's
// at_end function has its say, and the page may come back.
void kw_leave();
}

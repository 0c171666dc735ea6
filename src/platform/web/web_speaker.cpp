// The web page's speaker: the page's Web Audio output asks for the tone's samples here.
#include "platform/runtime.h"
#include "platform/web/web.h"

namespace pc::rt {

// The sound waits for the player's first key or click (web_window.cpp); nothing to open here.
void audio_open() {}
void audio_close() {}

} // namespace pc::rt

// The next n samples (at most 4096) for the page's audio callback.
extern "C" float* kw_audio_fill(int n) {
    static float samples[4096];
    if (n > 4096) n = 4096;
    pc::rt::speaker_render(samples, n);
    return samples;
}

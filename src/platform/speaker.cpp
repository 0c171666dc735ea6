// The PC speaker: the tone lives in the machine (a child's tone sounds through its parent's
// device); the audio device plays it as a band-limited square wave with soft starts and stops.
#include "platform/speaker.h"

// The web page has no SDL: its audio output asks speaker_render itself (web/web_speaker.cpp).
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#endif
#include <algorithm>
#include <cmath>

#include "platform/machine.h"
#include "platform/runtime.h"

namespace pc {
namespace {

constexpr int rate = 48000;

// The synthesiser's own state, touched only by the audio thread.
double phase = 0; // 0..1 through one period
double gate = 0;  // the envelope, 0..1, follows the tone in 4 ms ramps
double playing_hz = 0;

// PolyBLEP: takes the step's aliasing out of a naive square wave at its two edges.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

} // namespace

namespace rt {

void speaker_render(float* out, int n) {
    const Machine& m = machine();
    int hz = m.tone_hz;
    bool on = hz >= 20 && hz <= 20000 && !m.muted;
    double target = on ? 1 : 0;
    double amplitude = std::clamp(m.volume, 0, 100) / 100.0 * 0.5;
    if (on) playing_hz = hz;                  // the old frequency fades out when the tone stops
    const double ramp = 1.0 / (0.004 * rate); // 4 ms from silence to full
    for (int i = 0; i < n; i++) {
        if (gate < target)
            gate = std::min(target, gate + ramp);
        else if (gate > target)
            gate = std::max(target, gate - ramp);
        if (gate <= 0 || playing_hz <= 0) {
            out[i] = 0;
            continue;
        }
        double dt = playing_hz / rate;
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += blep(phase, dt);
        double t2 = phase + 0.5;
        if (t2 >= 1) t2 -= 1;
        v -= blep(t2, dt);
        out[i] = float(v * gate * amplitude);
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
}

#ifndef __EMSCRIPTEN__
namespace {

SDL_AudioDeviceID device = 0;

void fill(void*, Uint8* stream, int len) {
    rt::speaker_render(reinterpret_cast<float*>(stream), len / int(sizeof(float)));
}

} // namespace

void audio_open() {
    if (device) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return; // silence, the game goes on
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
}

void audio_close() {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
}
#endif

} // namespace rt

void sound(int hz) {
    Machine& m = machine();
    if (m.tone_hz == hz) return;
    m.tone_hz = hz;
    rt::trace("sound %d", hz);
}

void nosound() {
    Machine& m = machine();
    if (m.tone_hz == 0) return;
    m.tone_hz = 0;
    rt::trace("nosound");
}

} // namespace pc

// The PC speaker: the tone lives in the machine (a child's tone sounds through its parent's
// device); the audio device plays it as a band-limited square wave with soft starts and stops.
#include "platform/speaker.h"

// The web page has no SDL: the page's Web Audio plays the tone (web/kwweb.js).
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#else
#include "platform/web/web.h"
#endif
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

#include "platform/machine.h"
#include "platform/runtime.h"

namespace pc {
namespace {

constexpr int rate = 48000;
constexpr int buffer_samples = 2048; // about 43 ms a wake-up of the audio thread
// The tone's changes sound this long after they were made, so that each lands in a buffer that
// is still to be played, at its own sample: a click of 35 ms stays 35 ms whatever the buffer.
constexpr std::int64_t latency_ns = 5LL * buffer_samples * 1000000000 / (4 * rate);
constexpr std::int64_t idle_before_pause_ns = 250000000;

#ifndef __EMSCRIPTEN__
constexpr std::int64_t idle_before_close_ns = 3000000000;
SDL_AudioDeviceID device = 0;
bool device_paused = true;
std::int64_t next_sample_ns = 0; // the time the next rendered sample stands for
#endif
std::int64_t silent_since = 0; // when the tone last stopped, 0 while it sounds

// The synthesiser's own state, touched only by whoever renders (the audio thread).
float phase = 0; // 0..1 through one period
float gate = 0;  // the envelope, 0..1, follows the tone in 4 ms ramps
float playing_hz = 0;

// The tone's changes, from the program to the audio thread (one writer, one reader).
struct ToneChange {
    std::int64_t at_ns;
    int hz; // 0 silent
};
ToneChange changes[256];
std::atomic<std::uint32_t> changes_head{0}, changes_tail{0};
int queued_hz = 0; // the tone of the latest change queued

// PolyBLEP: takes the step's aliasing out of a naive square wave at its two edges.
float blep(float t, float dt) {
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

int audible_hz(const Machine& m) {
    int hz = m.tone_hz;
    return hz >= 20 && hz <= 20000 && !m.muted ? hz : 0;
}

// n samples of the tone `hz` (0: silence), the envelope following it.
void synth(float* out, int n, int hz) {
    const float target = hz ? 1.f : 0.f;
    if (hz) playing_hz = float(hz); // the old frequency fades out when the tone stops
    if (gate == 0 && target == 0) {
        std::fill(out, out + n, 0.f);
        return;
    }
    const float amplitude = float(std::clamp(machine().volume, 0, 100)) / 100.f * 0.5f;
    const float ramp = 1.f / (0.004f * rate); // 4 ms from silence to full
    const float dt = playing_hz / rate;
    for (int i = 0; i < n; i++) {
        if (gate != target)
            gate = gate < target ? std::min(target, gate + ramp) : std::max(target, gate - ramp);
        if (gate <= 0) {
            std::fill(out + i, out + n, 0.f);
            return;
        }
        if (gate == target) {
            // Steady, and away from the edges: the level holds until the next edge comes near.
            // A sample short of it, so that the phase's rounding never lets one slip through.
            float edge = 0;
            if (phase >= dt && phase < 0.5f - dt) edge = 0.5f - dt;
            if (phase >= 0.5f + dt && phase < 1 - dt) edge = 1 - dt;
            int run = edge > 0 ? int((edge - phase) / dt) - 1 : 0;
            if (run > 0) {
                const float level = (phase < 0.5f ? 1.f : -1.f) * gate * amplitude;
                for (int end = std::min(n, i + run); i < end; i++) {
                    out[i] = level;
                    phase += dt;
                }
                i--; // the loop's own step
                continue;
            }
        }
        float v = phase < 0.5f ? 1.f : -1.f;
        // Away from the two edges the correction is zero; most samples skip it.
        if (phase < dt || phase > 1 - dt) v += blep(phase, dt);
        if (std::fabs(phase - 0.5f) < dt) {
            float t2 = phase + 0.5f;
            if (t2 >= 1) t2 -= 1;
            v -= blep(t2, dt);
        }
        out[i] = v * gate * amplitude;
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
}

#ifndef __EMSCRIPTEN__
void fill(void*, Uint8* stream, int len) {
    int n = len / int(sizeof(float));
    std::int64_t now = rt::monotonic_ns() - latency_ns;
    // The sound card's clock and ours drift apart; a gap (a pause) starts afresh.
    if (next_sample_ns == 0 || std::llabs(next_sample_ns - now) > latency_ns) next_sample_ns = now;
    rt::speaker_render_at(reinterpret_cast<float*>(stream), n, next_sample_ns);
    next_sample_ns += std::int64_t(n) * 1000000000 / rate;
}
#endif

} // namespace

namespace rt {

void speaker_render(float* out, int n) {
    synth(out, n, audible_hz(machine()));
}

void speaker_note_change(std::int64_t at_ns) {
    int hz = audible_hz(machine());
    if (hz == queued_hz) return;
    std::uint32_t head = changes_head.load(std::memory_order_relaxed);
    if (head - changes_tail.load(std::memory_order_acquire) >= std::size(changes)) return;
    changes[head % std::size(changes)] = {at_ns, hz};
    changes_head.store(head + 1, std::memory_order_release);
    queued_hz = hz;
}

void speaker_render_at(float* out, int n, std::int64_t first_ns) {
    static int hz = 0; // the tone at the start of this buffer
    int done = 0;
    std::uint32_t tail = changes_tail.load(std::memory_order_relaxed);
    const std::uint32_t head = changes_head.load(std::memory_order_acquire);
    while (done < n) {
        int until = n;
        if (tail != head) {
            const ToneChange& c = changes[tail % std::size(changes)];
            std::int64_t at = (c.at_ns - first_ns) * rate / 1000000000;
            if (at <= done) {
                hz = c.hz;
                tail++;
                continue;
            }
            until = int(std::min<std::int64_t>(at, n));
        }
        synth(out + done, until - done, hz);
        done = until;
    }
    changes_tail.store(tail, std::memory_order_release);
}

#ifndef __EMSCRIPTEN__
namespace {

// Probing the sound system (ALSA's configuration, missing devices) writes lines to standard
// error that tell the player nothing: silence is the answer and the game goes on.
template <class F> void quietly(F f) {
    std::fflush(stderr);
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    f();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0) close(null);
}

bool audio_wanted = false; // the sound system is up; the device opens when a tone comes

void open_device() {
    quietly([] {
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = buffer_samples;
        want.callback = fill;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    });
    device_paused = true;
}

} // namespace

std::int64_t audio_update() {
    if (!audio_wanted) return INT64_MAX;
    std::int64_t now = monotonic_ns();
    speaker_note_change(now); // a child's tone reaches the device here
    if (queued_hz) {
        silent_since = 0;
        if (!device) open_device();
        if (device && device_paused) {
            next_sample_ns = 0;
            SDL_PauseAudioDevice(device, 0);
            device_paused = false;
        }
        return INT64_MAX;
    }
    if (!device) return INT64_MAX;
    if (!silent_since) silent_since = now;
    // Paused once the last tone and its fade have been played; closed after a longer silence,
    // since a paused device still wakes its thread at every buffer.
    if (!device_paused && now - silent_since >= idle_before_pause_ns) {
        SDL_PauseAudioDevice(device, 1);
        device_paused = true;
    }
    if (device_paused && now - silent_since >= idle_before_close_ns) {
        SDL_CloseAudioDevice(device);
        device = 0;
        return INT64_MAX;
    }
    return silent_since + (device_paused ? idle_before_close_ns : idle_before_pause_ns);
}

void audio_open() {
    if (audio_wanted) return;
    quietly([] { audio_wanted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    if (!audio_wanted) return;
    open_device();
    // Without a device the sound system's watcher thread would go on waking for nothing.
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_wanted = false;
        return;
    }
    queued_hz = 0;
    audio_update();
}

void audio_close() {
    audio_wanted = false;
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
}
#else
namespace {

bool audio_wanted = false;
int sent_hz = 0;         // the tone the page was last told
bool page_paused = true; // the page's output suspended, as the window's device is paused

} // namespace

// The page plays each change of the tone latency_ns after it was made, as the window's device
// does, with the same 4 ms ramps; its output is suspended a moment after the last tone, so that
// a silent page does no work at all, and resumed by the next one. A suspended output costs
// nothing, so unlike the window's device it stays open.
std::int64_t audio_update() {
    if (!audio_wanted) return INT64_MAX;
    const Machine& m = machine();
    const int hz = audible_hz(m);
    if (hz != sent_hz) {
        const double amplitude = std::clamp(m.volume, 0, 100) / 100. * 0.5;
        kw_audio_tone(hz, amplitude, double(latency_ns) / 1e9);
        sent_hz = hz;
        page_paused = false;
    }
    if (hz) {
        silent_since = 0;
        return INT64_MAX;
    }
    std::int64_t now = monotonic_ns();
    if (!silent_since) silent_since = now;
    if (page_paused) return INT64_MAX;
    if (now - silent_since >= idle_before_pause_ns) {
        kw_audio_pause();
        page_paused = true;
        return INT64_MAX;
    }
    return silent_since + idle_before_pause_ns;
}

// The page's output itself waits for the player's first key or click (web_window.cpp).
void audio_open() {
    audio_wanted = true;
    sent_hz = 0;
    audio_update();
}

void audio_close() {
    if (!audio_wanted) return;
    audio_wanted = false;
    kw_audio_pause();
}
#endif

} // namespace rt

void sound(int hz) {
    Machine& m = machine();
    if (m.tone_hz == hz) return;
    m.tone_hz = hz;
    rt::trace("sound %d", hz);
    rt::audio_update();
}

void nosound() {
    Machine& m = machine();
    if (m.tone_hz == 0) return;
    m.tone_hz = 0;
    rt::trace("nosound");
    rt::audio_update();
}

} // namespace pc

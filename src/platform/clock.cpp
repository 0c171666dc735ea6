// The PC's clock: BIOS ticks from the monotonic clock in a window, from the virtual clock in
// headless runs; seconds for seeding; delays that keep the window alive.
#include "platform/clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "platform/machine.h"
#include "platform/runtime.h"

namespace pc {
namespace {

constexpr std::int64_t timer_hz = 1193182; // the timer chip's input clock; a tick is 65536 cycles

} // namespace

namespace rt {

bool clock_read = false;

std::int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t tick_start_ns(std::int64_t tick) {
    // Whole seconds and the rest apart, so the nanoseconds never overflow.
    std::int64_t cycles = tick * 65536;
    return machine().epoch_ns + cycles / timer_hz * 1000000000 +
           cycles % timer_hz * 1000000000 / timer_hz;
}

void advance_to_next_tick() {
    Machine& m = machine();
    m.virtual_cycles = ((m.virtual_cycles >> 16) + 1) << 16;
}

} // namespace rt

std::int32_t ticks() {
    Machine& m = machine();
    std::int64_t t;
    if (m.headless) {
        t = std::int64_t(m.virtual_cycles >> 16);
    } else {
        std::int64_t ns = rt::monotonic_ns() - m.epoch_ns;
        // ns * 1193182 overflows 64 bits after about 90 days; split seconds and the rest.
        std::int64_t cycles = ns / 1000000000 * timer_hz + ns % 1000000000 * timer_hz / 1000000000;
        t = cycles >> 16;
    }
    m.tick_count = std::int32_t(std::uint32_t(t));
    rt::clock_read = true;
    return m.tick_count;
}

long seconds() {
    const Machine& m = machine();
    if (m.has_seed) return long(m.seed);
    return long(std::time(nullptr));
}

void delay_ms(int ms) {
    if (ms <= 0) return;
    Machine& m = machine();
    if (m.headless) {
        m.virtual_cycles += std::uint64_t(ms) * timer_hz / 1000;
        return;
    }
    std::int64_t until = rt::monotonic_ns() + std::int64_t(ms) * 1000000;
    for (;;) {
        std::int64_t now = rt::monotonic_ns();
        if (now >= until) break;
        if (rt::has_window()) {
            std::int64_t next = rt::window_next_frame_ns();
            if (rt::window_changed() && next <= now) rt::window_present();
            std::int64_t wake = std::min(until, rt::audio_update());
            if (rt::window_changed() && next > now && next < wake) wake = next;
            rt::window_pump(int((wake - now + 999999) / 1000000));
            rt::window_deliver_buttons(false);
        } else {
            std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
        }
        if (m.close_requested) rt::end_now(0);
    }
}

} // namespace pc

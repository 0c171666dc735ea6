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

// The program's readings of the clock since its last poll (see rt::clock_wake_ns).
struct Readings {
    bool open = false;     // the latest one has not said when it is due
    bool bare = false;     // one before it said nothing either
    bool have_due = false; // due_at was told since the last poll
    std::int32_t due = 0;  // the earliest tick it was told
};
Readings readings;

// The windowed clock's tick now, not counted as a reading of the program.
std::int64_t window_tick() {
    std::int64_t ns = rt::monotonic_ns() - machine().epoch_ns;
    // ns * 1193182 overflows 64 bits after about 90 days; split seconds and the rest.
    std::int64_t cycles = ns / 1000000000 * timer_hz + ns % 1000000000 * timer_hz / 1000000000;
    return cycles >> 16;
}

} // namespace

namespace rt {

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

std::int64_t next_tick_ns() {
    return tick_start_ns(window_tick() + 1);
}

ClockReadings clock_readings() {
    return {readings.open || readings.bare, readings.have_due, readings.due};
}

std::int64_t clock_wake_ns() {
    const ClockReadings r = clock_readings();
    if (r.unsaid) return next_tick_ns();
    if (!r.have_due) return INT64_MAX;
    // The tick told is taken modulo 2^32 from the one now, as the count wraps.
    std::int64_t now = window_tick();
    std::int32_t ahead = std::int32_t(std::uint32_t(r.due) - std::uint32_t(now));
    return ahead <= 0 ? 0 : tick_start_ns(now + ahead);
}

void clock_forget_reads() {
    readings = Readings{};
}

void advance_to_next_tick() {
    Machine& m = machine();
    m.virtual_cycles = ((m.virtual_cycles >> 16) + 1) << 16;
}

} // namespace rt

std::int32_t ticks() {
    Machine& m = machine();
    std::int64_t t = m.headless ? std::int64_t(m.virtual_cycles >> 16) : window_tick();
    m.tick_count = std::int32_t(std::uint32_t(t));
    if (readings.open) readings.bare = true;
    readings.open = true;
    return m.tick_count;
}

void due_at(std::int32_t tick) {
    if (!readings.have_due || std::int32_t(std::uint32_t(tick) - std::uint32_t(readings.due)) < 0)
        readings.due = tick;
    readings.have_due = true;
    readings.open = false;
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
        rt::end_if_asked();
    }
}

} // namespace pc

// The input polls: where the frontend shows the picture, the test hook runs, the input script
// is fed and headless time passes. See program.h for the rules of headless time.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/runtime.h"
#include "platform/script.h"

namespace pc::rt {

namespace {

std::vector<script::Command> commands;
size_t next_command = 0;
bool have_script = false; // headless: the script's end ends the run
std::int32_t wait_until = 0;
bool waiting = false;
Poll last_kind = Poll::key_test;
std::uint32_t last_child_changes = 0;
long idle_test_ticks = 0;          // test mode: empty key polls in a row
Poll last_served = Poll::key_test; // the kind of the last poll served (ours or a child's)

bool wait_pending() {
    if (!waiting) return false;
    // Modulo 2^32, as the tick count wraps.
    if (std::int32_t(std::uint32_t(ticks()) - std::uint32_t(wait_until)) < 0) return true;
    waiting = false;
    return false;
}

void run_commands() {
    Machine& m = machine();
    while (next_command < commands.size()) {
        if (wait_pending()) return;
        const script::Command& c = commands[next_command];
        switch (c.op) {
        case script::Op::key:
            if (kb_full()) return; // waits while the buffer is full
            kb_push(c.a);
            m.input_serial++;
            break;
        case script::Op::wait:
            wait_until = std::int32_t(std::uint32_t(ticks()) + std::uint32_t(c.a));
            waiting = c.a > 0;
            break;
        case script::Op::move:
            mouse_move(c.a, c.b);
            break;
        case script::Op::click:
            if (m.buttons & 1) mouse_button(false);
            mouse_move(c.a, c.b);
            mouse_button(true);
            m.click_held = 1;
            m.asked_while_down = 0;
            m.input_serial++;
            break;
        case script::Op::press:
            mouse_move(c.a, c.b);
            mouse_button(true);
            m.click_held = 0;
            m.input_serial++;
            break;
        case script::Op::release:
            mouse_button(false);
            m.click_held = 0;
            break;
        case script::Op::shot:
            if (save_png(c.text.c_str()) != 0)
                std::fprintf(stderr, "%s: cannot write the screenshot %s (script line %d)\n",
                             program_name, c.text.c_str(), c.line);
            break;
        case script::Op::close:
            next_command++;
            end_now(0);
        }
        next_command++;
    }
    if (has_window()) window_set_player_input(true);
}

// Sleeps in the window until an event comes or `until` (monotonic ns) is reached.
void window_wait_until(std::int64_t until) {
    std::int64_t now = monotonic_ns();
    if (until > now)
        window_pump(int((until - now + 999999) / 1000000));
    else
        window_pump(0);
}

std::int64_t next_tick_ns() { return tick_start_ns(std::int64_t(std::uint32_t(ticks())) + 1); }

void frontend_step(Poll kind, bool key_empty) {
    if (window_changed()) {
        // A poll after a change waits for the next frame, so each step of an animation shows.
        for (;;) {
            std::int64_t next = window_next_frame_ns();
            if (monotonic_ns() >= next) break;
            window_wait_until(next);
        }
        window_present();
        last_kind = kind;
        return;
    }
    bool idle = kind == Poll::mouse ? last_kind == Poll::mouse : key_empty;
    last_kind = kind;
    if (idle)
        window_wait_until(next_tick_ns());
    else
        window_pump(0);
}

// A child that shares a window: the parent shows the picture; when nothing changed since the
// last poll, sleep a little instead of spinning.
void child_step(bool key_empty) {
    Machine& m = machine();
    if (key_empty && m.changes == last_child_changes) {
        std::int64_t wait = next_tick_ns() - monotonic_ns();
        if (wait > 16000000) wait = 16000000;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
    last_child_changes = m.changes;
}

} // namespace

void set_script(std::vector<script::Command> cmds, bool headless_end) {
    commands = std::move(cmds);
    next_command = 0;
    have_script = headless_end;
    waiting = false;
}

bool script_running() {
    return next_command < commands.size();
}

void reset_input_state() {
    commands.clear();
    next_command = 0;
    have_script = false;
    waiting = false;
    idle_test_ticks = 0;
    last_served = Poll::key_test;
}

// The script's and the clock's part of a poll. The parent also runs it for a headless child.
void serve_poll(Poll kind, bool key_empty) {
    Machine& m = machine();
    if (m.click_held && m.asked_while_down) {
        mouse_button(false);
        m.click_held = 0;
        m.asked_while_down = 0;
    }
    run_commands();
    // A mouse poll straight after another one comes from a loop that looks at the mouse alone,
    // such as the waits for the button to come up: it counts like an empty key poll, or a
    // script that holds the button for a while would never get its time. (In-process tests
    // without a script keep their clock of empty key polls.)
    const bool mouse_only = kind == Poll::mouse && last_served == Poll::mouse && !test_mode;
    last_served = kind;
    const bool idle = (mouse_only || (kind != Poll::mouse && key_empty)) && kb_empty();
    if (!m.headless || !idle) {
        idle_test_ticks = 0;
        return;
    }
    if (wait_pending()) {
        advance_to_next_tick();
        run_commands();
        return;
    }
    if (test_mode) {
        // No script: every empty key poll is one tick, so the game's loops go on. A test whose
        // hook never gives input would loop for ever; a million idle ticks (about 15 hours of
        // game time) in a row end it as a run whose script ran out.
        advance_to_next_tick();
        if (++idle_test_ticks > 1000000) {
            std::fprintf(stderr, "%s: no input for a million ticks in a test\n", program_name);
            end_now(3);
        }
        return;
    }
    if (have_script && !script_running()) {
        std::fprintf(stderr, "%s: input script ended\n", program_name);
        end_now(3);
    }
}

void input_poll(Poll kind, bool key_empty) {
    Machine& m = machine();
    if (m.close_requested) end_now(0);
    if (is_child()) {
        if (m.headless) {
            m.poll_kind = int(kind) * 2 + (key_empty ? 1 : 0);
            sem_post(&m.poll_request);
            while (sem_wait(&m.poll_reply) != 0) {
            }
        } else {
            child_step(key_empty);
        }
        if (m.close_requested) end_now(0);
        return;
    }
    if (poll_hook) poll_hook();
    if (has_window()) frontend_step(kind, key_empty);
    serve_poll(kind, key_empty);
}

// The parent serves one poll of a headless child, waiting at most `wait_ms` for it.
bool serve_child_poll(int wait_ms) {
    Machine& m = machine();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    ts.tv_nsec += long(wait_ms) * 1000000;
    ts.tv_sec += ts.tv_nsec / 1000000000;
    ts.tv_nsec %= 1000000000;
    if (sem_timedwait(&m.poll_request, &ts) != 0) return false;
    int k = m.poll_kind;
    if (poll_hook) poll_hook(); // a test feeds the child as it feeds its own program
    serve_poll(Poll(k / 2), (k & 1) != 0);
    sem_post(&m.poll_reply);
    return true;
}

// The window's part while a child runs: events, frames and the script.
void window_beside_child() {
    if (window_changed() && monotonic_ns() >= window_next_frame_ns()) window_present();
    std::int64_t until = monotonic_ns() + 10000000;
    if (window_changed() && window_next_frame_ns() < until) until = window_next_frame_ns();
    window_wait_until(until);
    run_commands();
}

} // namespace pc::rt

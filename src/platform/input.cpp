// The input polls: where the frontend shows the picture, the test hook runs, the input script
// is fed and headless time passes. See program.h for the rules of headless time.
// The web page has no SDL and no child programs: the child signal's watcher is the window's.
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#endif
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <semaphore.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/png.h"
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
                message(stderr, "%s: cannot write the screenshot %s (script line %d)\n",
                        program_name, c.text.c_str(), c.line);
            break;
        case script::Op::close:
            next_command++;
            end_closed();
        case script::Op::hide:
            call_at_end();
            break;
        }
        next_command++;
    }
    if (has_window()) window_set_player_input(true);
}

// Sleeps in the window until an event comes or `until` (monotonic ns; INT64_MAX: no limit).
// The speaker's device has its say: it is paused a moment after the last tone.
void window_wait_until(std::int64_t until) {
    until = std::min(until, audio_update());
    std::int64_t now = monotonic_ns();
    if (until == INT64_MAX)
        window_pump(-1);
    else if (until > now)
        window_pump(int(std::min<std::int64_t>((until - now + 999999) / 1000000, 3600000)));
    else
        window_pump(0);
}

void frontend_step(Poll kind, bool key_empty) {
    // A program that read the clock since its last poll may be waiting for a tick (the one it
    // said, or the next); one that did not waits for input alone.
    std::int64_t wake = clock_wake_ns();
    if (window_buttons_waiting()) wake = std::min(wake, next_tick_ns());
    // A print command's end or its minute comes without an event: a tenth of a second at most.
    if (print_running()) wake = std::min(wake, monotonic_ns() + 100000000);
    // A child that runs in this program (the web page's saver) animates between polls that read
    // no clock: it waits a tick at most, as a child in a process of its own does (child_step).
    if (machine().child_running) wake = std::min(wake, next_tick_ns());
    if (window_changed()) {
        // A poll after a change waits for the next frame, so each step of an animation shows.
        for (;;) {
            std::int64_t next = window_next_frame_ns();
            if (monotonic_ns() >= next) break;
            window_wait_until(next);
        }
        window_present();
    } else {
        bool idle = kind == Poll::mouse ? last_kind == Poll::mouse : key_empty;
        if (idle)
            window_wait_until(wake);
        else
            window_pump(0);
    }
    last_kind = kind;
    clock_forget_reads();
    window_deliver_buttons(kind == Poll::mouse);
}

// A child that shares a window: the parent shows the picture. A change is signalled to it (it
// sleeps until then); when nothing changed since the last poll, sleep a little instead of
// spinning.
void child_step(bool key_empty) {
    Machine& m = machine();
    if (m.changes != last_child_changes) sem_post(&m.child_signal);
    if (key_empty && m.changes == last_child_changes) {
        std::int64_t wait = next_tick_ns() - monotonic_ns();
        if (wait > 16000000) wait = 16000000;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
    last_child_changes = m.changes;
}

// The parent sleeps in the window's event wait while its child runs; the child's signal is
// turned into an event that ends that wait. One watcher for the program's life.
#ifndef __EMSCRIPTEN__
void watch_child_signal() {
    static bool started = false;
    if (started) return;
    started = true;
    std::thread([] {
        Machine& m = machine();
        for (;;) {
            while (sem_wait(&m.child_signal) != 0) {
            }
            while (sem_trywait(&m.child_signal) == 0) {
            }
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
            window_wake();
        }
    }).detach();
}

#endif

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
    // A mouse poll straight after another one while the script holds the button down comes
    // from a loop that waits for the button to come up: it counts like an empty key poll, or
    // a script that holds the button for a while (press, wait, release) would never get its
    // time. Only then: the cursor's show and hide calls of the games are mouse polls too, and
    // letting time pass at those would change when every scripted input arrives. (In-process
    // tests without a script keep their clock of empty key polls.)
    const bool mouse_only = kind == Poll::mouse && last_served == Poll::mouse && (m.buttons & 1) &&
                            !m.click_held && !test_mode;
    last_served = kind;
    // Mended: such a loop reads no keys, so a key the script put in the buffer meanwhile (press,
    // key, release) does not stop its time either; it used to spin there for ever.
    const bool idle = mouse_only || (kind != Poll::mouse && key_empty && kb_empty());
    if (!m.headless || !idle) {
        idle_test_ticks = 0;
        return;
    }
    // A print command runs in real time: while it runs, each tick of headless time waits 5 ms
    // for it, so that its minute is not over before it could even start.
    const bool pace = print_running() && (test_mode || wait_pending());
    if (pace) std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
            message(stderr, "%s: no input for a million ticks in a test\n", program_name);
            end_now(3);
        }
        return;
    }
    if (have_script && !script_running()) {
        message(stderr, "%s: input script ended\n", program_name);
        end_now(3);
    }
}

void input_poll(Poll kind, bool key_empty) {
    Machine& m = machine();
    end_if_asked();
    if (is_child()) {
        if (m.headless) {
            m.poll_kind = int(kind) * 2 + (key_empty ? 1 : 0);
            sem_post(&m.poll_request);
            while (sem_wait(&m.poll_reply) != 0) {
            }
        } else {
            child_step(key_empty);
        }
        end_if_asked();
        return;
    }
    if (poll_hook) poll_hook();
    watch_print();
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

#ifndef __EMSCRIPTEN__
// The window's part while a child runs: events, frames and the script. Between them it sleeps
// until an event, the child's signal or the next frame; a quarter second at most, to see a child
// that was killed.
void window_beside_child() {
    watch_child_signal();
    if (window_changed() && monotonic_ns() >= window_next_frame_ns()) window_present();
    std::int64_t until = monotonic_ns() + 250000000;
    if (window_changed() && window_next_frame_ns() < until) until = window_next_frame_ns();
    if (script_running() && next_tick_ns() < until) until = next_tick_ns();
    if (window_buttons_waiting() && next_tick_ns() < until) until = next_tick_ns();
    window_wait_until(until);
    window_deliver_buttons(false);
    run_commands();
}
#endif

} // namespace pc::rt

// The web page's frontend in place of the SDL window: the picture on the page's canvas with the
// driver's cursor over it, the browser's keys and pointer into the machine, and the waits that
// give the browser its turn (the program sleeps through ASYNCIFY while the page handles events).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/program.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/web/web.h"

#include <SDL2/SDL_keycode.h>

namespace pc::rt {
namespace {

constexpr int W = screen_width, H = screen_height;
constexpr std::int64_t frame_ns = 1000000000 / 60;
constexpr std::int64_t yield_ns = 8000000; // a busy program still lets the page run this often

bool open = false;
bool player_input = true;
bool redraw = true;
std::int64_t last_frame = 0, last_yield = 0;
// The canvas's pixels as last sent, kept whole so that a frame converts and sends only the rows
// that changed; the text console's picture is built whole and sent when it differs.
std::vector<std::uint32_t> picture(size_t(W) * H), sent(size_t(W) * H);
std::uint32_t sent_changes = ~0u;
bool sent_graphics = false;
std::uint8_t sent_palette[16];
std::uint16_t row_colours[H]; // the palette entries each row shows, one bit each
// The cursor as last sent: moving it changes the picture without changing the framebuffer.
struct Cursor {
    bool visible;
    std::int32_t x, y, hot_x, hot_y;
    std::uint16_t masks[32];
    bool operator==(const Cursor&) const = default;
} sent_cursor{};
int shot_number = 0;

bool cursor_visible(const Machine& m) {
    return m.graphics && m.mouse_present && m.cursor_level >= 0;
}

Cursor cursor_of(const Machine& m) {
    Cursor c{cursor_visible(m), m.mouse_x, m.mouse_y, m.hot_x, m.hot_y, {}};
    std::memcpy(c.masks, m.cursor_masks, sizeof c.masks);
    return c;
}

// 0xFFRRGGBB as ImageData bytes (R, G, B, A in memory).
std::uint32_t image_order(std::uint32_t v) {
    return (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
}

// The driver's cursor over rows y1..y2-1 of the picture: screen mask AND, cursor mask XOR, on
// the colour numbers as the VGA combines them.
void draw_cursor(const Machine& m, int y1, int y2) {
    if (!cursor_visible(m)) return;
    int x0 = m.mouse_x - m.hot_x, y0 = m.mouse_y - m.hot_y;
    for (int r = std::max(0, y1 - y0); r < 16 && y0 + r < y2; r++)
        for (int c = 0; c < 16; c++) {
            int x = x0 + c, y = y0 + r;
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            unsigned bit = 0x8000u >> c;
            int index = (m.cursor_masks[r] & bit) ? m.frame[y][x] & 15 : 0;
            if (m.cursor_masks[16 + r] & bit) index ^= 15;
            picture[size_t(y) * W + x] = image_order(ega_to_rgb32(m.palette[index]));
        }
}

// The whole screen as the canvas shows it.
void build_picture(const Machine& m) {
    screen_to_rgb32(m, picture.data());
    for (std::uint32_t& v : picture) v = image_order(v);
    draw_cursor(m, 0, H);
    if (m.graphics)
        for (int y = 0; y < H; y++) {
            std::uint16_t bits = 0;
            for (int x = 0; x < W; x++) bits |= std::uint16_t(1u << (m.frame[y][x] & 15));
            row_colours[y] = bits;
        }
}

// One row of the framebuffer into the picture, the cursor left out.
void build_row(const Machine& m, const std::uint32_t lut[16], int y) {
    const std::uint8_t* src = m.frame[y];
    std::uint32_t* dst = &picture[size_t(y) * W];
    std::uint16_t bits = 0;
    for (int x = 0; x < W; x++) {
        int c = src[x] & 15;
        bits |= std::uint16_t(1u << c);
        dst[x] = lut[c];
    }
    row_colours[y] = bits;
}

void forget_dirty(Machine& m) {
    std::memset(m.dirty_rows, 0, sizeof m.dirty_rows);
}

// The rows to send again: those drawn on, those that show a colour of the palette that changed,
// and those of the cursor where it was and where it is (its colours come from the palette too).
void rows_to_send(Machine& m, bool todo[H]) {
    unsigned colours = 0;
    for (int i = 0; i < 16; i++)
        if (m.palette[i] != sent_palette[i]) colours |= 1u << i;
    for (int y = 0; y < H; y++) todo[y] = m.dirty_rows[y] != 0 || (row_colours[y] & colours);
    forget_dirty(m);
    const Cursor now = cursor_of(m);
    auto cursor_rows = [&](const Cursor& c) {
        if (!c.visible) return;
        for (int y = std::max(0, c.y - c.hot_y); y < std::min(H, c.y - c.hot_y + 16); y++)
            todo[y] = true;
    };
    if (!(now == sent_cursor)) cursor_rows(sent_cursor);
    if (!(now == sent_cursor) || colours) cursor_rows(now);
}

int keycode_of(const EmscriptenKeyboardEvent& e) {
    std::string_view key = e.key, code = e.code;
    static const struct {
        const char* code;
        int sdl;
    } pad[] = {{"Numpad0", SDLK_KP_0},
               {"Numpad1", SDLK_KP_1},
               {"Numpad2", SDLK_KP_2},
               {"Numpad3", SDLK_KP_3},
               {"Numpad4", SDLK_KP_4},
               {"Numpad5", SDLK_KP_5},
               {"Numpad6", SDLK_KP_6},
               {"Numpad7", SDLK_KP_7},
               {"Numpad8", SDLK_KP_8},
               {"Numpad9", SDLK_KP_9},
               {"NumpadDecimal", SDLK_KP_PERIOD},
               {"NumpadDivide", SDLK_KP_DIVIDE},
               {"NumpadMultiply", SDLK_KP_MULTIPLY},
               {"NumpadSubtract", SDLK_KP_MINUS},
               {"NumpadAdd", SDLK_KP_PLUS},
               {"NumpadEnter", SDLK_KP_ENTER}};
    static const struct {
        const char* key;
        int sdl;
    } named[] = {{"Escape", SDLK_ESCAPE},
                 {"Enter", SDLK_RETURN},
                 {"Backspace", SDLK_BACKSPACE},
                 {"Tab", SDLK_TAB},
                 {"ArrowUp", SDLK_UP},
                 {"ArrowDown", SDLK_DOWN},
                 {"ArrowLeft", SDLK_LEFT},
                 {"ArrowRight", SDLK_RIGHT},
                 {"Home", SDLK_HOME},
                 {"End", SDLK_END},
                 {"PageUp", SDLK_PAGEUP},
                 {"PageDown", SDLK_PAGEDOWN},
                 {"Insert", SDLK_INSERT},
                 {"Delete", SDLK_DELETE},
                 {"F1", SDLK_F1},
                 {"F2", SDLK_F2},
                 {"F3", SDLK_F3},
                 {"F4", SDLK_F4},
                 {"F5", SDLK_F5},
                 {"F6", SDLK_F6},
                 {"F7", SDLK_F7},
                 {"F8", SDLK_F8},
                 {"F9", SDLK_F9},
                 {"F10", SDLK_F10},
                 {"F11", SDLK_F11},
                 {"F12", SDLK_F12}};
    // The number pad by its place (its digits also come as plain characters), the rest by name.
    if (key.size() == 1 || key == "Enter")
        for (const auto& p : pad)
            if (code == p.code) return p.sdl;
    for (const auto& n : named)
        if (key == n.key) return n.sdl;
    if (key.size() == 1) return std::tolower(static_cast<unsigned char>(key[0]));
    return 0;
}

void screenshot() {
    char name[48];
    std::snprintf(name, sizeof name, "/tmp/kwplay-%03d.png", shot_number);
    if (save_png(name) != 0) return;
    kw_download(name, name + 5, "image/png");
    shot_number = (shot_number + 1) % 1000;
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void*) {
    kw_audio_start(); // the browser lets sound start with the player's first key or click
    int k = keycode_of(*e);
    if (!k) return EM_FALSE;
    bool alt = e->altKey, ctrl = e->ctrlKey, shift = e->shiftKey;
    // The page's own keys never reach the game.
    if ((alt && k == SDLK_RETURN) || k == SDLK_F11) {
        if (!e->repeat) kw_toggle_fullscreen();
        return EM_TRUE;
    }
    if (k == SDLK_F12) {
        if (!e->repeat) screenshot();
        return EM_TRUE;
    }
    if (ctrl && k == SDLK_F8) {
        if (!e->repeat) machine().muted ^= 1;
        kw_wake(); // the speaker hears of it at the program's next poll
        return EM_TRUE;
    }
    if (alt || e->metaKey) return EM_FALSE; // the browser's own shortcuts
    if (!player_input) return EM_TRUE;
    int code = 0;
    std::string_view key = e->key;
    if (key.size() == 1 && !ctrl && k == std::tolower(static_cast<unsigned char>(key[0])))
        code = keys::from_char(key[0]); // the character the layout gives, shifted or not
    if (code <= 0) code = keys::from_window(k, {.shift = shift, .ctrl = ctrl, .caps = false});
    if (code > 0 && kb_push(code)) machine().input_serial++;
    kw_wake();
    return EM_TRUE;
}

// A point on the canvas (CSS pixels from its corner) as the screen's pixel.
void pointer_at(double tx, double ty) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#screen", &cw, &ch);
    if (cw <= 0 || ch <= 0) return;
    int x = int(tx * W / cw), y = int(ty * H / ch);
    mouse_move(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
}

// The left button (or a finger) goes down at a point, and comes up.
void press_at(double tx, double ty) {
    Machine& m = machine();
    kw_audio_start(); // the browser lets sound start with the player's first key or click
    pointer_at(tx, ty);
    mouse_button(true);
    m.click_held = 0;
    m.asked_while_down = 0;
    m.input_serial++;
}

void release() {
    Machine& m = machine();
    if (!(m.buttons & 1)) return;
    if (m.asked_while_down) {
        mouse_button(false);
    } else {
        // A tap quicker than the program's look: the button stays down as for a scripted
        // click, released at the first poll after the program has seen it.
        m.click_held = 1;
    }
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!player_input) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pointer_at(e->targetX, e->targetY);
    } else if (e->button == 0) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
            press_at(e->targetX, e->targetY);
        else
            release();
    }
    kw_wake();
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

// A finger is the mouse with its button down: touching presses, moving drags, lifting
// releases; a tap is a click. Only the first finger counts, and the browser's own mouse events
// for a touch are left out (the event is taken).
int finger = -1;

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!player_input) return EM_TRUE;
    for (int i = 0; i < e->numTouches; i++) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (finger >= 0) continue;
            finger = t.identifier;
            press_at(t.targetX, t.targetY);
        } else if (t.identifier == finger) {
            pointer_at(t.targetX, t.targetY);
            if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
                finger = -1;
                release();
            }
        }
    }
    kw_wake();
    return EM_TRUE;
}

} // namespace

bool window_open(int, bool, std::string&) {
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(doc, nullptr, true, on_key);
    emscripten_set_mousedown_callback("#screen", nullptr, true, on_mouse);
    emscripten_set_mousemove_callback("#screen", nullptr, true, on_mouse);
    emscripten_set_mouseup_callback(doc, nullptr, true, on_mouse);
    emscripten_set_touchstart_callback("#screen", nullptr, true, on_touch);
    emscripten_set_touchmove_callback("#screen", nullptr, true, on_touch);
    emscripten_set_touchend_callback("#screen", nullptr, true, on_touch);
    emscripten_set_touchcancel_callback("#screen", nullptr, true, on_touch);
    open = true;
    redraw = true;
    last_yield = monotonic_ns();
    return true;
}

void window_close() {
    if (!open) return;
    open = false;
    kw_ended();
}

void window_end() {
    window_close(); // the page shows that the program has ended
}

void window_pump(int wait_ms) {
    if (!open) return;
    std::int64_t now = monotonic_ns();
    // A wait for input alone (-1) sleeps until an event wakes the program, with no timer.
    if (wait_ms != 0 || now - last_yield >= yield_ns) {
        kw_sleep(wait_ms);
        last_yield = monotonic_ns();
    }
}

bool window_changed() {
    if (!open) return false;
    if (redraw) return true;
    const Machine& m = machine();
    if (!m.graphics) {
        // The text console: its picture is built whole, and only a real change is sent.
        if (m.changes == sent_changes && sent_graphics == false) return false;
        build_picture(m);
        bool changed = sent_graphics || picture != sent;
        if (!changed) sent_changes = m.changes;
        return changed;
    }
    if (!sent_graphics || !(cursor_of(m) == sent_cursor)) return true;
    if (std::memcmp(m.palette, sent_palette, sizeof sent_palette)) return true;
    for (std::uint32_t row : m.dirty_rows)
        if (row) return true;
    return false;
}

std::int64_t window_next_frame_ns() {
    return last_frame + frame_ns;
}

bool window_present() {
    if (!open || !window_changed()) return false;
    Machine& m = machine();
    static int bands[H + 1]; // first row and row count of each band of changed rows
    int n = 0;
    if (redraw || !m.graphics || !sent_graphics) {
        build_picture(m);
        forget_dirty(m);
        bands[n++] = 0;
        bands[n++] = H;
    } else {
        std::uint32_t lut[16];
        for (int i = 0; i < 16; i++) lut[i] = image_order(ega_to_rgb32(m.palette[i]));
        bool todo[H];
        rows_to_send(m, todo);
        for (int y = 0; y < H;) {
            if (!todo[y]) {
                y++;
                continue;
            }
            int end = y;
            while (end < H && todo[end]) build_row(m, lut, end++);
            draw_cursor(m, y, end);
            bands[n++] = y;
            bands[n++] = end - y;
            y = end + 1;
        }
    }
    kw_present(picture.data(), bands, n / 2);
    if (!m.graphics) sent = picture;
    sent_changes = m.changes;
    sent_cursor = cursor_of(m);
    sent_graphics = m.graphics;
    std::memcpy(sent_palette, m.palette, sizeof sent_palette);
    redraw = false;
    last_frame = monotonic_ns();
    return true;
}

// The page hands a quick tap to the game itself (a press held until the game has looked), so
// it keeps no queue of button changes.
bool window_buttons_waiting() {
    return false;
}
void window_deliver_buttons(bool) {}

void window_set_player_input(bool on) {
    player_input = on;
}

} // namespace pc::rt

extern "C" EMSCRIPTEN_KEEPALIVE void kw_leave() {
    if (pc::rt::open) pc::rt::call_at_end();
}

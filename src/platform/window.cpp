// The SDL window frontend: the picture scaled by a whole factor, centred on black, the mouse
// cursor as the window system's pointer (or drawn over the picture where it cannot be), the
// player's keys and mouse into the machine, full screen, screenshots, mute, and the window's
// remembered size.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/program.h"
#include "platform/remember.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace pc::rt {
namespace fs = std::filesystem;

namespace {

constexpr int W = screen_width, H = screen_height;
constexpr std::int64_t frame_ns = 1000000000 / 60;
constexpr unsigned all_colours = 0xFFFF; // one bit a palette entry

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr; // with a GPU; without one the window surface is drawn directly
SDL_Texture* texture = nullptr;
bool fullscreen = false;
int remembered_scale = 2;
bool player_input = true;
bool redraw = true;        // the window needs a whole frame whatever the machine says
bool whole_frames = false; // KWCARDS_PRESENT=full: every frame converted and sent whole
std::int64_t last_frame = 0;
std::vector<std::uint32_t> picture(size_t(W) * H); // GPU texture and odd surfaces: 0xFFRRGGBB

// What the window shows now, so that a frame converts and sends only what differs.
struct Shown {
    std::uint32_t changes = ~0u; // text console: shown at this count
    std::uint8_t palette[16] = {};
    std::uint8_t graphics = 2;
    bool cursor = false;
    std::int32_t x = 0, y = 0, hot_x = 0, hot_y = 0;
    std::uint16_t masks[32] = {};
    SDL_Surface* surface = nullptr;
    int surface_w = 0, surface_h = 0;
    int k = 1, ox = 0, oy = 0; // where the picture stands in the window
};
Shown shown;

// Mouse button changes wait here so that the program sees each of them (see deliver_buttons).
struct MouseStep {
    enum Kind { move, press, release } kind;
    int x, y;
};
std::deque<MouseStep> mouse_steps;
bool step_seen = true;          // a mouse query has answered since the last button change
std::int64_t step_shown_at = 0; // when that change was delivered
constexpr std::int64_t step_hold_ns = 500000000;

// The window's wait on the X connection itself (see window_pump): its Xlib display, and the
// eventfd through which another thread ends the wait. Without X, SDL's own wait.
Display* x_display = nullptr;
int wake_fd = -1;

const std::uint32_t* icon_argb = nullptr;
int icon_side = 0;

bool cursor_visible(const Machine& m) {
    return m.graphics && m.mouse_present && m.cursor_level >= 0;
}

// The driver's cursor shown by the window system as its pointer: made from the driver's masks
// at the picture's scale, it follows the hand without a frame. It stands in while the cursor is
// where the player's hand put it; where the program moved it (or the driver's range held it back,
// or an input script moves it) the cursor is drawn into the picture instead, as it is wherever
// the masks make a pixel the window system cannot show.
struct Pointer {
    bool system = false;          // the window system shows the driver's cursor now
    int hand_x = -1, hand_y = -1; // where the player's last mouse event put the cursor
    // The pointer made last and what it was made from (its masks, hot spot, colours and scale);
    // null when that shape cannot be shown so.
    SDL_Cursor* made = nullptr;
    bool tried = false;
    std::uint16_t masks[32] = {};
    std::int32_t hot_x = 0, hot_y = 0;
    std::uint8_t black = 0, white = 0;
    int k = 0;
    SDL_Cursor* retired = nullptr; // the one before, freed once SDL no longer holds it
    int showing = -1;              // what SDL_ShowCursor was told last
};
Pointer pointer;

// The cursor drawn by the frame: visible, and not shown by the window system.
bool draws_cursor(const Machine& m) {
    return cursor_visible(m) && !pointer.system;
}

// --- Remembered window settings: a small file of their own beside the game's settings. ---

const char window_conf[] = "window.conf";

void load_config(int& scale, bool& full) {
    scale = recall(window_conf, "scale", 1, 16, scale);
    full = recall(window_conf, "fullscreen", 0, 1, full ? 1 : 0) == 1;
}

void save_config() {
    remember(window_conf, {{"scale", remembered_scale}, {"fullscreen", fullscreen ? 1 : 0}});
}

// --- The picture. ---

int scale_for(int w, int h) {
    return std::max(1, std::min(w / W, h / H));
}

// The largest whole factor that fits an output of w x h pixels, and where the picture's
// top-left corner lands: centred, also when the output is smaller than the picture.
void placement(int w, int h, int& k, int& ox, int& oy) {
    k = scale_for(w, h);
    ox = (w - W * k) / 2;
    oy = (h - H * k) / 2;
}

void window_size(int& w, int& h) {
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    else
        SDL_GetWindowSize(window, &w, &h);
}

struct Area {
    int x, y, w, h; // in screen pixels
};

// What a frame sends: areas converted whole, and areas where only the pixels of the palette's
// changed colours are written again.
struct FrameAreas {
    std::vector<Area> drawn;
    std::vector<Area> recoloured;
    unsigned colours = 0; // the changed palette entries, one bit each
};

bool overlaps(const Area& a, const Area& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Area cursor_area(std::int32_t x, std::int32_t y, std::int32_t hot_x, std::int32_t hot_y) {
    Area a{x - hot_x, y - hot_y, 16, 16};
    int x2 = std::min(a.x + 16, W), y2 = std::min(a.y + 16, H);
    a.x = std::max(a.x, 0);
    a.y = std::max(a.y, 0);
    a.w = std::max(0, x2 - a.x);
    a.h = std::max(0, y2 - a.y);
    return a;
}

// The colour of the cursor's pixel at row r, column c over a pixel of colour `under`: screen
// mask AND, then cursor mask XOR, on the colour numbers, as the VGA's 16 colours are combined.
// -1 where the cursor leaves the picture alone.
int cursor_pixel(const std::uint16_t masks[32], int r, int c, int under) {
    unsigned bit = 0x8000u >> c;
    bool screen = masks[r] & bit, cursor = masks[16 + r] & bit;
    if (screen && !cursor) return -1;
    int index = screen ? under : 0;
    return cursor ? index ^ 15 : index;
}

// The driver's cursor colour at (x, y) of the screen, -1 where the cursor leaves it alone.
int cursor_index(const Machine& m, int x, int y) {
    int r = y - (m.mouse_y - m.hot_y), c = x - (m.mouse_x - m.hot_x);
    if (r < 0 || r >= 16 || c < 0 || c >= 16) return -1;
    return cursor_pixel(m.cursor_masks, r, c, m.frame[y][x] & 15);
}

// Rows gathered into areas: a row's span joins the band of the rows just above it.
struct Bands {
    std::vector<Area>& out;
    Area band{0, 0, 0, 0};
    void row(int y, int begin, int end) {
        if (end <= begin) return;
        if (band.h && band.y + band.h == y) {
            int x2 = std::max(band.x + band.w, end);
            band.x = std::min(band.x, begin);
            band.w = x2 - band.x;
            band.h++;
            return;
        }
        if (band.h) out.push_back(band);
        band = {begin, y, end - begin, 1};
    }
    ~Bands() {
        if (band.h) out.push_back(band);
    }
};

// Where each colour stands in each row (its first and last column, first > last: nowhere; and
// the groups of eight columns that hold it, one bit a group), so that a palette change finds its
// areas and the pixels to write again without reading the whole framebuffer. A row's entry is
// made afresh once the row has changed.
constexpr int group_words = W / 8 / 16;
struct RowColours {
    std::int16_t first[16], last[16];
    std::uint16_t groups[16][group_words];
};
RowColours row_colours[H];
bool row_colours_known[H] = {};

void learn_row_colours(const Machine& m, int y) {
    RowColours& rc = row_colours[y];
    std::fill(std::begin(rc.first), std::end(rc.first), std::int16_t(W));
    std::fill(std::begin(rc.last), std::end(rc.last), std::int16_t(-1));
    std::memset(rc.groups, 0, sizeof rc.groups);
    const std::uint8_t* row = m.frame[y];
    for (int x = 0; x < W; x++) {
        int c = row[x] & 15;
        if (rc.first[c] == W) rc.first[c] = std::int16_t(x);
        rc.last[c] = std::int16_t(x);
        rc.groups[c][x / 128] |= std::uint16_t(1u << (x / 8 % 16));
    }
    row_colours_known[y] = true;
}

// Takes the framebuffer's changed rows as areas.
void take_dirty(Machine& m, std::vector<Area>& out) {
    Bands bands{out};
    for (int y = 0; y < H; y++) {
        // A plain look first: most rows are unmarked, and a mark made after it is taken by the
        // next frame.
        std::atomic_ref<std::uint32_t> mark(m.dirty_rows[y]);
        if (!mark.load(std::memory_order_relaxed)) continue;
        std::uint32_t v = mark.exchange(0, std::memory_order_acquire);
        row_colours_known[y] = false;
        bands.row(y, int(v & 0xFFFF), int(v >> 16));
    }
}

// The palette entries that differ from the ones shown, one bit each.
unsigned changed_colours(const Machine& m) {
    unsigned bits = 0;
    for (int i = 0; i < 16; i++)
        if (m.palette[i] != shown.palette[i]) bits |= 1u << i;
    return bits;
}

// A palette change shows where the changed colours stand, and only there.
void palette_areas(const Machine& m, unsigned colours, std::vector<Area>& out) {
    int changed[16], n = 0;
    for (int i = 0; i < 16; i++)
        if (colours >> i & 1) changed[n++] = i;
    Bands bands{out};
    for (int y = 0; y < H; y++) {
        if (!row_colours_known[y]) learn_row_colours(m, y);
        const RowColours& rc = row_colours[y];
        int begin = W, end = 0;
        for (int i = 0; i < n; i++) {
            begin = std::min<int>(begin, rc.first[changed[i]]);
            end = std::max<int>(end, rc.last[changed[i]] + 1);
        }
        bands.row(y, begin, end);
    }
}

// The colours of the picture's palette in the surface's own pixel format.
void map_palette(const Machine& m, const SDL_PixelFormat* f, std::uint32_t lut[16]) {
    for (int i = 0; i < 16; i++) {
        std::uint32_t v = ega_to_rgb32(m.palette[i]);
        lut[i] = f ? SDL_MapRGB(f, v >> 16 & 255, v >> 8 & 255, v & 255) : v;
    }
}

// Fills the k x k block of picture column i of a row (`dst` its first row, `pitch` apart).
void fill_block(std::uint8_t* dst, int pitch, int i, int k, std::uint32_t v) {
    for (int r = 0; r < k; r++) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + size_t(r) * pitch);
        std::fill(row + i * k, row + i * k + k, v);
    }
}

// The cursor's pixels of screen row y, columns x..x+w-1.
void put_cursor_row(const Machine& m, const std::uint32_t lut[16], int x, int y, int w, int k,
                    std::uint8_t* dst, int pitch) {
    int c0 = std::max(x, m.mouse_x - m.hot_x), c1 = std::min(x + w, m.mouse_x - m.hot_x + 16);
    for (int c = c0; c < c1; c++)
        if (int index = cursor_index(m, c, y); index >= 0)
            fill_block(dst, pitch, c - x, k, lut[index]);
}

// Eight pixels from `src` at twice their size: the 64 bytes at `dst` (a whole line of the
// processor's cache) and the 64 below. Written past the cache: these lines were last read by the
// X server, and fetching them back before writing them costs more than the conversion.
#if defined(__SSE2__)
constexpr bool can_stream = true;
void stream_eight(const std::uint8_t* src, const std::uint64_t pairs[16], std::uint8_t* dst,
                  int pitch) {
    for (int h = 0; h < 8; h += 2) {
        __m128i v =
            _mm_set_epi64x(std::int64_t(pairs[src[h + 1] & 15]), std::int64_t(pairs[src[h] & 15]));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 8 * h), v);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + pitch + 8 * h), v);
    }
}
void streamed() {
    _mm_sfence(); // the lines are in memory before the X server is told to read them
}
#else
constexpr bool can_stream = false;
void stream_eight(const std::uint8_t*, const std::uint64_t*, std::uint8_t*, int) {}
void streamed() {}
#endif

// Rewrites only the pixels of screen row y, columns x..x+w-1, whose colour is one of the bits
// of `colours` (a palette change: the others look as they did), at `k` times their size. The
// row's map of colours says which groups of eight hold them, so the others cost nothing.
void recolour_row(const Machine& m, const std::uint32_t lut[16], unsigned colours, int x, int y,
                  int w, int k, std::uint8_t* dst, int pitch) {
    if (!row_colours_known[y]) learn_row_colours(m, y);
    const RowColours& rc = row_colours[y];
    const std::uint8_t* src = m.frame[y];
    std::uint64_t pairs[16];
    int changed[16], n = 0;
    for (int c = 0; c < 16; c++) {
        pairs[c] = lut[c] | std::uint64_t(lut[c]) << 32;
        if (colours >> c & 1) changed[n++] = c;
    }
    dst -= size_t(x) * k * 4; // column 0 of the row, where the groups count from
    const bool streams =
        can_stream && k == 2 && (reinterpret_cast<std::uintptr_t>(dst) | unsigned(pitch)) % 64 == 0;
    for (int word = x / 128; word <= (x + w - 1) / 128; word++) {
        unsigned bits = 0;
        for (int j = 0; j < n; j++) bits |= rc.groups[changed[j]][word];
        for (; bits; bits &= bits - 1) {
            int first = word * 128 + std::countr_zero(bits) * 8;
            int from = std::max(first, x), to = std::min(first + 8, x + w);
            // A whole group inside the area goes as whole lines of the surface.
            if (streams && from == first && to == first + 8) {
                stream_eight(src + first, pairs, dst + 8 * size_t(first), pitch);
                continue;
            }
            for (int i = from; i < to; i++) {
                int c = src[i] & 15;
                if (!(colours >> c & 1)) continue;
                if (k == 2) {
                    std::memcpy(dst + 8 * size_t(i), &pairs[c], 8);
                    std::memcpy(dst + pitch + 8 * size_t(i), &pairs[c], 8);
                } else {
                    fill_block(dst, pitch, i, k, lut[c]);
                }
            }
        }
    }
}

// Writes screen row y, columns x..x+w-1, as pixels `k` times as wide and high at `dst` (the
// first of the k rows, `pitch` bytes apart): colour lookup and scaling in one pass. Only the
// pixels of the colours in `colours` when that is not all of them.
void put_row(const Machine& m, const std::uint32_t lut[16], unsigned colours, int x, int y, int w,
             int k, std::uint8_t* dst, int pitch) {
    if (colours != all_colours) {
        recolour_row(m, lut, colours, x, y, w, k, dst, pitch);
        return;
    }
    auto* row = reinterpret_cast<std::uint32_t*>(dst);
    const std::uint8_t* src = m.frame[y] + x;
    if (k == 1) {
        for (int i = 0; i < w; i++) row[i] = lut[src[i] & 15];
        return;
    }
    if (k == 2) {
        // The commonest scale: both rows in one go, two pixels a store.
        std::uint64_t pairs[16];
        for (int c = 0; c < 16; c++) pairs[c] = lut[c] | std::uint64_t(lut[c]) << 32;
        std::uint8_t* below = dst + pitch;
        for (int i = 0; i < w; i++) {
            std::uint64_t v = pairs[src[i] & 15];
            std::memcpy(dst + 8 * size_t(i), &v, 8);
            std::memcpy(below + 8 * size_t(i), &v, 8);
        }
        return;
    }
    for (int i = 0; i < w; i++) std::fill(row + i * k, row + i * k + k, lut[src[i] & 15]);
    for (int r = 1; r < k; r++) std::memcpy(dst + size_t(r) * pitch, dst, size_t(w) * k * 4);
}

// Where a frame is converted to: the window surface, or the picture for the texture.
struct Target {
    std::uint8_t* pixels;
    int pitch, w, h; // bytes a row; size in pixels
    int k, ox, oy;   // the scale and where the picture's corner lands
};

// Converts the areas of the framebuffer into the target, the cursor over them; appends the
// target's rectangles written to `sent`. Only the pixels of `colours` are written (all colours:
// every pixel); the cursor's always are.
void convert(const Machine& m, const std::uint32_t lut[16], const Target& t,
             const std::vector<Area>& areas, std::vector<SDL_Rect>& sent,
             unsigned colours = all_colours) {
    const int k = t.k;
    const bool cursor = draws_cursor(m);
    const Area cur =
        cursor ? cursor_area(m.mouse_x, m.mouse_y, m.hot_x, m.hot_y) : Area{0, 0, 0, 0};
    for (const Area& a : areas) {
        // Only what falls inside the target (a window smaller than the picture cuts it).
        int x0 = std::max(a.x, (-t.ox + k - 1) / k), x1 = std::min(a.x + a.w, (t.w - t.ox) / k);
        int y0 = std::max(a.y, (-t.oy + k - 1) / k), y1 = std::min(a.y + a.h, (t.h - t.oy) / k);
        if (x0 >= x1 || y0 >= y1) continue;
        bool over = cursor && overlaps({x0, y0, x1 - x0, y1 - y0}, cur);
        for (int y = y0; y < y1; y++) {
            std::uint8_t* dst =
                t.pixels + size_t(t.oy + y * k) * t.pitch + size_t(t.ox + x0 * k) * 4;
            put_row(m, lut, colours, x0, y, x1 - x0, k, dst, t.pitch);
            if (over) put_cursor_row(m, lut, x0, y, x1 - x0, k, dst, t.pitch);
        }
        sent.push_back({t.ox + x0 * k, t.oy + y0 * k, (x1 - x0) * k, (y1 - y0) * k});
    }
}

// The text console as shown, as 0xFFRRGGBB into `picture`.
void console_picture(const Machine& m) {
    screen_to_rgb32(m, picture.data());
}

// Clears what the picture leaves of the surface: the borders, never the picture's own place.
void clear_margins(SDL_Surface* s, int k, int ox, int oy) {
    Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    int pw = W * k, ph = H * k;
    SDL_Rect parts[4] = {{0, 0, s->w, std::max(oy, 0)},
                         {0, oy + ph, s->w, s->h - oy - ph},
                         {0, oy, std::max(ox, 0), ph},
                         {ox + pw, oy, s->w - ox - pw, ph}};
    for (const SDL_Rect& r : parts)
        if (r.w > 0 && r.h > 0) SDL_FillRect(s, &r, black);
}

// The whole picture as 0xFFRRGGBB into `picture`: the framebuffer and its cursor, or the
// text console.
void whole_picture(const Machine& m) {
    if (!m.graphics) {
        console_picture(m);
        return;
    }
    std::uint32_t lut[16];
    map_palette(m, nullptr, lut);
    std::vector<SDL_Rect> sent;
    convert(m, lut, {reinterpret_cast<std::uint8_t*>(picture.data()), W * 4, W, H, 1, 0, 0},
            {{0, 0, W, H}}, sent);
}

// A surface of another depth than 32 bits: the whole picture through SDL's scaler.
void present_other_depth(const Machine& m, SDL_Surface* s, int k, int ox, int oy) {
    whole_picture(m);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), W, H, 32, W * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_Rect dst{ox, oy, W * k, H * k};
    SDL_BlitScaled(src, nullptr, s, &dst);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurface(window);
}

// Many small areas cost more in the X server than one that holds them all.
void bound_many(std::vector<Area>& areas) {
    if (areas.size() <= 48) return;
    Area all = areas[0];
    for (const Area& a : areas) {
        int x2 = std::max(all.x + all.w, a.x + a.w), y2 = std::max(all.y + all.h, a.y + a.h);
        all.x = std::min(all.x, a.x);
        all.y = std::min(all.y, a.y);
        all.w = x2 - all.x;
        all.h = y2 - all.y;
    }
    areas = {all};
}

// The areas of the window surface that changed: converted, scaled and sent alone; the whole
// picture (and the borders) when `whole`.
void present_to_surface(const Machine& m, SDL_Surface* s, bool whole, const FrameAreas& areas) {
    int k = 0, ox = 0, oy = 0;
    placement(s->w, s->h, k, ox, oy);
    shown.k = k;
    shown.ox = ox;
    shown.oy = oy;
    if (s->format->BytesPerPixel != 4) {
        present_other_depth(m, s, k, ox, oy);
        return;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Target t{static_cast<std::uint8_t*>(s->pixels), s->pitch, s->w, s->h, k, ox, oy};
    std::vector<SDL_Rect> sent;
    if (!m.graphics) {
        // The text console: its picture mapped once per colour (a handful), then scaled.
        console_picture(m);
        std::uint32_t from = picture[0] + 1, to = 0;
        for (std::uint32_t& v : picture) {
            if (v != from) {
                from = v;
                to = SDL_MapRGB(s->format, v >> 16 & 255, v >> 8 & 255, v & 255);
            }
            v = to;
        }
        for (int y = 0; y < H; y++) {
            std::uint8_t* dst = t.pixels + size_t(oy + y * k) * t.pitch + size_t(ox) * 4;
            for (int x = 0; x < W; x++)
                if (ox + x * k >= 0 && ox + x * k + k <= s->w && oy + y * k >= 0 &&
                    oy + y * k + k <= s->h)
                    fill_block(dst, t.pitch, x, k, picture[size_t(y) * W + x]);
        }
    } else {
        std::uint32_t lut[16];
        map_palette(m, s->format, lut);
        if (whole) {
            convert(m, lut, t, {{0, 0, W, H}}, sent);
        } else {
            convert(m, lut, t, areas.drawn, sent);
            convert(m, lut, t, areas.recoloured, sent, areas.colours);
        }
    }
    if (whole) clear_margins(s, k, ox, oy);
    streamed();
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole)
        SDL_UpdateWindowSurface(window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(window, sent.data(), int(sent.size()));
}

// With a GPU: the changed areas into the streaming texture, then the picture drawn scaled.
void present_with_gpu(const Machine& m, bool whole, const FrameAreas& areas) {
    int w = 0, h = 0, k = 0, ox = 0, oy = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    placement(w, h, k, ox, oy);
    shown.k = k;
    shown.ox = ox;
    shown.oy = oy;
    if (whole || !m.graphics) {
        whole_picture(m);
        SDL_UpdateTexture(texture, nullptr, picture.data(), W * 4);
    } else {
        std::uint32_t lut[16];
        map_palette(m, nullptr, lut);
        const Target t{reinterpret_cast<std::uint8_t*>(picture.data()), W * 4, W, H, 1, 0, 0};
        std::vector<SDL_Rect> sent;
        convert(m, lut, t, areas.drawn, sent);
        convert(m, lut, t, areas.recoloured, sent, areas.colours);
        for (const SDL_Rect& r : sent)
            SDL_UpdateTexture(texture, &r, picture.data() + size_t(r.y) * W + r.x, W * 4);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dst{ox, oy, W * k, H * k};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

void remember_shown(const Machine& m) {
    shown.changes = m.changes;
    std::memcpy(shown.palette, m.palette, sizeof shown.palette);
    shown.graphics = m.graphics;
    shown.cursor = draws_cursor(m);
    shown.x = m.mouse_x;
    shown.y = m.mouse_y;
    shown.hot_x = m.hot_x;
    shown.hot_y = m.hot_y;
    std::memcpy(shown.masks, m.cursor_masks, sizeof shown.masks);
}

bool cursor_moved(const Machine& m) {
    return draws_cursor(m) != shown.cursor ||
           (shown.cursor && (m.mouse_x != shown.x || m.mouse_y != shown.y ||
                             m.hot_x != shown.hot_x || m.hot_y != shown.hot_y ||
                             std::memcmp(m.cursor_masks, shown.masks, sizeof shown.masks)));
}

// What a frame must send: the whole picture, or the areas that changed (the cursor's old and
// new place among them).
bool needs_whole(const Machine& m, SDL_Surface* s) {
    if (redraw || whole_frames || m.graphics != shown.graphics || !m.graphics) return true;
    return s && (s != shown.surface || s->w != shown.surface_w || s->h != shown.surface_h);
}

// --- The window system's pointer. ---

// The pointer of the driver's shape at scale k, in the palette's colours of the cursor's black
// and white; null where a pixel turns the colour under it about (screen and cursor mask both
// set: the window system's pointers cannot) or SDL cannot make it.
SDL_Cursor* make_pointer(const Machine& m, int k) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, 16 * k, 16 * k, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    bool exact = true;
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++) {
            int index = cursor_pixel(m.cursor_masks, r, c, 0);
            if (index != cursor_pixel(m.cursor_masks, r, c, 15)) exact = false;
            std::uint32_t v = index < 0 ? 0 : ega_to_rgb32(m.palette[index]);
            fill_block(static_cast<std::uint8_t*>(s->pixels) + size_t(r) * k * s->pitch, s->pitch,
                       c, k, v);
        }
    SDL_Cursor* made = exact ? SDL_CreateColorCursor(s, m.hot_x * k, m.hot_y * k) : nullptr;
    SDL_FreeSurface(s);
    return made;
}

// The pointer for the driver's shape as it is now, made again only when the shape, its colours
// or the scale changed.
SDL_Cursor* current_pointer(const Machine& m) {
    Pointer& p = pointer;
    int k = std::max(shown.k, 1);
    if (p.tried && p.k == k && p.hot_x == m.hot_x && p.hot_y == m.hot_y &&
        p.black == m.palette[0] && p.white == m.palette[15] &&
        !std::memcmp(p.masks, m.cursor_masks, sizeof p.masks))
        return p.made;
    if (p.made) {
        if (p.retired) SDL_FreeCursor(p.retired);
        p.retired = p.made;
    }
    p.made = make_pointer(m, k);
    p.tried = true;
    p.k = k;
    p.hot_x = m.hot_x;
    p.hot_y = m.hot_y;
    p.black = m.palette[0];
    p.white = m.palette[15];
    std::memcpy(p.masks, m.cursor_masks, sizeof p.masks);
    return p.made;
}

// Decides who shows the driver's cursor, the window system or the frame, and tells SDL. Over
// the picture the window system's own arrow shows only without a graphics cursor at all (the
// text screen, no mouse driver); a hidden cursor is hidden.
void follow_pointer(const Machine& m) {
    Pointer& p = pointer;
    bool at_hand = player_input && m.mouse_x == p.hand_x && m.mouse_y == p.hand_y;
    SDL_Cursor* made = cursor_visible(m) && at_hand ? current_pointer(m) : nullptr;
    p.system = made != nullptr;
    int show = p.system || !m.graphics || !m.mouse_present ? SDL_ENABLE : SDL_DISABLE;
    if (show == SDL_DISABLE && p.showing != show) SDL_ShowCursor(p.showing = show);
    SDL_Cursor* want = made ? made : SDL_GetDefaultCursor();
    if (want && SDL_GetCursor() != want) SDL_SetCursor(want);
    if (p.retired && SDL_GetCursor() != p.retired) {
        SDL_FreeCursor(p.retired);
        p.retired = nullptr;
    }
    if (show == SDL_ENABLE && p.showing != show) SDL_ShowCursor(p.showing = show);
}

void forget_pointer() {
    if (pointer.made) SDL_FreeCursor(pointer.made);
    if (pointer.retired) SDL_FreeCursor(pointer.retired);
    pointer = Pointer{};
}

// The player's hand moved the mouse to screen pixel (x, y).
void hand_move(int x, int y) {
    pointer.hand_x = x;
    pointer.hand_y = y;
    mouse_move(x, y);
}

// --- The player's mouse buttons. ---

// A quick click gives its press and release in one batch of events; the program reads the
// button's state at its polls and would never see it down. So each button change waits until
// the program's mouse queries have seen the one before (or half a second has passed).
void apply_step(const MouseStep& s) {
    Machine& m = machine();
    hand_move(s.x, s.y);
    if (s.kind == MouseStep::move) return;
    mouse_button(s.kind == MouseStep::press);
    if (s.kind == MouseStep::press) m.input_serial++;
    m.asked_while_down = 0;
    step_seen = false;
    step_shown_at = monotonic_ns();
}

void queue_step(MouseStep::Kind kind, int x, int y) {
    if (kind == MouseStep::move && mouse_steps.empty()) {
        hand_move(x, y);
        return;
    }
    if (kind == MouseStep::move && mouse_steps.back().kind == MouseStep::move) {
        mouse_steps.back() = {kind, x, y};
        return;
    }
    mouse_steps.push_back({kind, x, y});
}

// --- Window keys and the player's input. ---

// Without a window manager nobody acts on the full-screen request: SDL believes the window is
// as big as the display while it keeps its size, and the picture lands offset and cut. There
// the window itself is made borderless and as big as its display, and put back on the way out.
bool window_manager_present() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return false;
    return top || left || bottom || right;
}

struct Windowed {
    bool by_hand = false; // full screen made by the window's own size
    int x = 0, y = 0, w = 0, h = 0;
} windowed;

void set_fullscreen(bool on) {
    fullscreen = on;
    if (on && !window_manager_present()) {
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &b) == 0) {
            windowed.by_hand = true;
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, b.x, b.y);
            SDL_SetWindowSize(window, b.w, b.h);
            redraw = true;
            return;
        }
    }
    if (!on && windowed.by_hand) {
        windowed.by_hand = false;
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
        SDL_SetWindowBordered(window, SDL_TRUE);
        redraw = true;
        return;
    }
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw = true;
}

void toggle_fullscreen() {
    set_fullscreen(!fullscreen);
    save_config();
}

void screenshot() {
    char name[32];
    for (int n = 0; n < 1000; n++) {
        std::snprintf(name, sizeof name, "kwplay-%03d.png", n);
        if (access(name, F_OK) != 0) {
            // Said on standard output, so that a player who started the game from a terminal or
            // a menu's log learns where the picture went.
            char dir[4096];
            const char* where = getcwd(dir, sizeof dir) ? dir : ".";
            if (save_png(name) != 0)
                message(stderr, "%s: cannot write the screenshot %s/%s\n", program_name, where,
                        name);
            else
                message(stdout, "%s: screenshot saved as %s/%s\n", program_name, where, name);
            return;
        }
    }
    message(stderr, "%s: no screenshot name left (kwplay-000.png to kwplay-999.png exist)\n",
            program_name);
}

void on_key(const SDL_KeyboardEvent& e) {
    SDL_Keycode k = e.keysym.sym;
    Uint16 mod = e.keysym.mod;
    bool alt = mod & KMOD_ALT, ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT;
    // The window's own keys never reach the game.
    if ((alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) || k == SDLK_F11) {
        if (!e.repeat) toggle_fullscreen();
        return;
    }
    if (k == SDLK_F12) {
        if (!e.repeat) screenshot();
        return;
    }
    if (ctrl && k == SDLK_F8) {
        if (!e.repeat) machine().muted ^= 1;
        return;
    }
    if (!player_input || alt) return;
    int code = keys::from_window(k, {.shift = shift, .ctrl = ctrl, .caps = (mod & KMOD_CAPS) != 0});
    if (code && kb_push(code)) machine().input_serial++;
}

// A window point as a screen pixel, by the placement of the frame on show.
void screen_point(int wx, int wy, int& x, int& y) {
    if (renderer) {
        // Window points to output pixels where the two differ (high-density screens).
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        if (ww > 0 && wh > 0) {
            wx = wx * pw / ww;
            wy = wy * ph / wh;
        }
    }
    int k = std::max(shown.k, 1);
    x = std::clamp((wx - shown.ox) / k, 0, W - 1);
    y = std::clamp((wy - shown.oy) / k, 0, H - 1);
}

void handle(const SDL_Event& e) {
    Machine& m = machine();
    int x = 0, y = 0;
    switch (e.type) {
    case SDL_QUIT:
        // The close button ends every program at once; the game's at_end has its say first.
        m.close_requested = 1;
        end_closed();
    case SDL_KEYDOWN:
        on_key(e.key);
        break;
    case SDL_MOUSEMOTION:
        if (!player_input) break;
        screen_point(e.motion.x, e.motion.y, x, y);
        queue_step(MouseStep::move, x, y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!player_input || e.button.button != SDL_BUTTON_LEFT) break;
        screen_point(e.button.x, e.button.y, x, y);
        queue_step(e.type == SDL_MOUSEBUTTONDOWN ? MouseStep::press : MouseStep::release, x, y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            redraw = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen) {
            int w = 0, h = 0;
            window_size(w, h);
            int k = scale_for(w, h);
            if (k != remembered_scale) {
                remembered_scale = k;
                save_config();
            }
        }
        break;
    default:
        break;
    }
}

// The GL path pays only with a hardware driver: software GL costs some 6 times the processor
// and 90 MB more for a 640 x 480 picture than drawing the window surface directly. A render
// node alone does not say so (Mesa's software drivers have one too), so the renderer that SDL
// makes is asked; KWCARDS_RENDER=gpu or =surface decides by hand.
enum class Render { surface, gpu, ask };
Render render_choice() {
    if (const char* force = std::getenv("KWCARDS_RENDER"); force && *force)
        return std::strcmp(force, "gpu") == 0 ? Render::gpu : Render::surface;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return Render::ask;
    return Render::surface;
}

// Mesa names its software rasterisers in the renderer string; SDL's own software renderer
// reports SDL_RENDERER_SOFTWARE.
bool hardware_renderer(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_ACCELERATED))
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || std::strncmp(info.name, "opengl", 6) != 0) return true;
    const unsigned char* name = get(0x1F01); // GL_RENDERER
    if (!name) return false;
    std::string n = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "lavapipe"})
        if (n.find(soft) != std::string::npos) return false;
    return true;
}

void set_icon() {
    if (!icon_argb || icon_side <= 0) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon_argb), icon_side,
                                           icon_side, 32, icon_side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers; a
// player would get a program running unseen. Those serve only when asked for by name.
bool shows_nothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

std::string no_display_reason() {
    const char* d = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!d || !*d) && (!wl || !*wl)) return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string why = "no display answered (";
    if (d && *d) why += std::string("DISPLAY=") + d;
    if (wl && *wl) why += std::string(d && *d ? ", " : "") + "WAYLAND_DISPLAY=" + wl;
    return why + ")";
}

} // namespace

bool window_open(int scale, bool full, std::string& error) {
    int s = 2;
    bool f = false;
    load_config(s, f);
    if (scale > 0) s = scale;
    if (full) f = true;
    const char* present = std::getenv("KWCARDS_PRESENT");
    whole_frames = present && std::strcmp(present, "full") == 0;
    Render choice = render_choice();
    if (choice == Render::surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0"); // the mouse is never held by the window
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((!asked || !*asked) && shows_nothing(SDL_GetCurrentVideoDriver())) {
        error = no_display_reason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (s > 1 && (W * s > usable.w || H * s > usable.h)) s--;
    remembered_scale = s;
    fullscreen = false;
    windowed = Windowed{};
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow("Kettlewick Card Games", SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, W * s, H * s, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window, W, H);
    set_icon();
    if (f) {
        SDL_PumpEvents(); // the window manager, if any, has framed the window by now
        set_fullscreen(true);
    }
    SDL_StopTextInput(); // keys are read as keys; no input method is needed
    if (choice != Render::surface) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer && choice == Render::ask && !hardware_renderer(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (renderer)
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, W, H);
        if (!texture && renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    x_display = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
                    ? info.info.x11.display
                    : nullptr;
    if (x_display && wake_fd < 0) wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    shown = Shown{};
    pointer = Pointer{};
    redraw = true;
    return true;
}

void window_close() {
    if (!window) return;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    x_display = nullptr;
    mouse_steps.clear();
    forget_pointer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// At the program's end the window is left to go with the process: the display server removes
// the windows of a connection that closes. Destroyed first, it could meet a message that SDL sent
// it from another thread to end a wait (on its second X connection): arriving after the window is
// gone, that message is an X error, which Xlib's own handler turns into the program's end with
// status 1 when SDL closes the connection. (Seen after F11 and Alt+Enter on a loaded machine.)
void window_end() {}

namespace {

// Sleeps until the X connection has something to read, window_wake is called or wait_ms pass
// (-1: no limit). SDL's own wait sends the window an X event of its own for every event it takes
// while it waits (its way to wake a wait from other threads): a round trip through the X server
// and a second wake-up for each move of the mouse. SDL has just read the connection empty.
void wait_on_x(int wait_ms) {
    if (QLength(x_display) > 0) return; // read in already by a reply SDL waited for
    pollfd fds[2] = {{ConnectionNumber(x_display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) > 0 && fds[1].revents) {
        std::uint64_t count = 0;
        if (read(wake_fd, &count, sizeof count) < 0) count = 0;
    }
}

} // namespace

void window_pump(int wait_ms) {
    if (!window) return;
    SDL_Event e;
    if (wait_ms != 0 && x_display && wake_fd >= 0) {
        if (!SDL_PollEvent(&e)) {
            wait_on_x(wait_ms);
            if (!SDL_PollEvent(&e)) return;
        }
        handle(e);
    } else if (wait_ms != 0) {
        if (!(wait_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait_ms))) return;
        handle(e);
    }
    while (SDL_PollEvent(&e)) handle(e);
}

void window_wake() {
    if (wake_fd < 0) return;
    std::uint64_t one = 1;
    if (write(wake_fd, &one, sizeof one) < 0) return; // already woken
}

void window_deliver_buttons(bool mouse_poll) {
    if (!window) return;
    const Machine& m = machine();
    bool seen = step_seen || ((m.buttons & 1) && m.asked_while_down);
    while (!mouse_steps.empty() && mouse_steps.front().kind == MouseStep::move) {
        apply_step(mouse_steps.front());
        mouse_steps.pop_front();
    }
    if (!mouse_steps.empty() && (seen || monotonic_ns() - step_shown_at > step_hold_ns)) {
        apply_step(mouse_steps.front());
        mouse_steps.pop_front();
        while (!mouse_steps.empty() && mouse_steps.front().kind == MouseStep::move) {
            apply_step(mouse_steps.front());
            mouse_steps.pop_front();
        }
    }
    if (mouse_poll) step_seen = true;
}

bool window_buttons_waiting() {
    return !mouse_steps.empty();
}

bool window_changed() {
    if (!window) return false;
    const Machine& m = machine();
    follow_pointer(m); // what it leaves to the frame to draw
    if (redraw) return true;
    if (m.graphics != shown.graphics || cursor_moved(m)) return true;
    if (std::memcmp(m.palette, shown.palette, sizeof shown.palette)) return true;
    if (!m.graphics) return m.changes != shown.changes;
    for (const std::uint32_t& row : m.dirty_rows)
        if (std::atomic_ref<const std::uint32_t>(row).load(std::memory_order_relaxed)) return true;
    return false;
}

std::int64_t window_next_frame_ns() {
    return last_frame + frame_ns;
}

bool window_present() {
    if (!window || !window_changed()) return false;
    Machine& m = machine();
    SDL_Surface* s = renderer ? nullptr : SDL_GetWindowSurface(window);
    if (!renderer && !s) return false;
    bool whole = needs_whole(m, s);
    FrameAreas areas;
    take_dirty(m, areas.drawn);
    if (!whole) {
        areas.colours = changed_colours(m);
        if (areas.colours) palette_areas(m, areas.colours, areas.recoloured);
        // The cursor's own colours come from the palette too.
        if (areas.colours && !cursor_moved(m) && draws_cursor(m))
            areas.drawn.push_back(cursor_area(m.mouse_x, m.mouse_y, m.hot_x, m.hot_y));
        if (cursor_moved(m)) {
            if (shown.cursor)
                areas.drawn.push_back(cursor_area(shown.x, shown.y, shown.hot_x, shown.hot_y));
            if (draws_cursor(m))
                areas.drawn.push_back(cursor_area(m.mouse_x, m.mouse_y, m.hot_x, m.hot_y));
        }
        bound_many(areas.drawn);
        bound_many(areas.recoloured);
    }
    if (renderer)
        present_with_gpu(m, whole, areas);
    else
        present_to_surface(m, s, whole, areas);
    if (s) {
        shown.surface = s;
        shown.surface_w = s->w;
        shown.surface_h = s->h;
    }
    remember_shown(m);
    redraw = false;
    last_frame = monotonic_ns();
    follow_pointer(m); // at the scale just shown
    return true;
}

void window_set_player_input(bool on) {
    player_input = on;
}

} // namespace pc::rt

namespace pc {

void set_window_icon(const std::uint32_t* argb, int side) {
    rt::icon_argb = argb;
    rt::icon_side = side;
}

} // namespace pc

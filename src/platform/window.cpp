// The SDL window frontend: the picture scaled by a whole factor, centred on black, the mouse
// cursor drawn over it, the player's keys and mouse into the machine, full screen, screenshots,
// mute, and the window's remembered size.
#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/datafile.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/program.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace pc::rt {
namespace fs = std::filesystem;

namespace {

constexpr int W = screen_width, H = screen_height;
constexpr std::int64_t frame_ns = 1000000000 / 60;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr; // with a GPU; without one the window surface is drawn directly
SDL_Texture* texture = nullptr;
bool fullscreen = false;
int remembered_scale = 2;
bool player_input = true;
bool redraw = true; // the window needs a frame whatever the machine says (resize, expose)
std::int64_t last_frame = 0;
std::vector<std::uint32_t> picture(size_t(W) * H);

// What the last frame showed, to present only on a change.
struct Shown {
    std::uint32_t changes = ~0u;
    std::uint8_t frame[480][640];
    std::uint8_t palette[16];
    char console[25][80];
    std::uint8_t graphics;
    bool cursor;
    std::int32_t x, y, hot_x, hot_y;
    std::uint16_t masks[32];
};
Shown* shown = nullptr;

bool cursor_visible(const Machine& m) {
    return m.graphics && m.mouse_present && m.cursor_level >= 0;
}

// --- Remembered window settings, never in the game's own settings file. ---

fs::path config_file() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        return {};
    return base / "kwcards" / "window.conf";
}

void load_config(int& scale, bool& full) {
    std::string text;
    if (read_data_file(config_file(), 4096, text) == read_status::missing) return;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        long v = 0;
        if (line.rfind("scale=", 0) == 0 && parse_number(line.substr(6), 1, 16, v)) scale = int(v);
        if (line.rfind("fullscreen=", 0) == 0 && parse_number(line.substr(11), 0, 1, v))
            full = v == 1;
    }
}

void save_config() {
    fs::path f = config_file();
    if (f.empty()) return;
    std::error_code ec;
    fs::create_directories(f.parent_path(), ec);
    fs::path tmp = f;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "scale=" << remembered_scale << "\nfullscreen=" << (fullscreen ? 1 : 0) << "\n";
        if (!out) return;
    }
    fs::rename(tmp, f, ec);
}

// --- The picture. ---

void window_size(int& w, int& h) {
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    else
        SDL_GetWindowSize(window, &w, &h);
}

int scale_for(int w, int h) {
    return std::max(1, std::min(w / W, h / H));
}

// The largest whole factor that fits, and where the picture's top-left corner lands.
void placement(int& s, int& ox, int& oy) {
    int w = 0, h = 0;
    window_size(w, h);
    s = scale_for(w, h);
    ox = (w - W * s) / 2;
    oy = (h - H * s) / 2;
}

// The driver's cursor over the picture: screen mask AND, then cursor mask XOR, on the colour
// numbers, as the VGA's 16 colours are combined.
void draw_cursor(const Machine& m, std::uint32_t* out) {
    int x0 = m.mouse_x - m.hot_x, y0 = m.mouse_y - m.hot_y;
    for (int r = 0; r < 16; r++) {
        int y = y0 + r;
        if (y < 0 || y >= H) continue;
        for (int c = 0; c < 16; c++) {
            int x = x0 + c;
            if (x < 0 || x >= W) continue;
            unsigned bit = 0x8000u >> c;
            int index = m.frame[y][x] & 15;
            if (!(m.cursor_masks[r] & bit)) index = 0;
            if (m.cursor_masks[16 + r] & bit) index ^= 15;
            out[size_t(y) * W + x] = ega_to_rgb32(m.palette[index]);
        }
    }
}

void build_picture(const Machine& m) {
    screen_to_rgb32(m, picture.data());
    if (cursor_visible(m)) draw_cursor(m, picture.data());
}

void blit_to_surface() {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    int k = 0, ox = 0, oy = 0;
    placement(k, ox, oy);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    if (s->format->BytesPerPixel != 4 || ox < 0 || oy < 0) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), W, H, 32, W * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect dst{ox, oy, W * k, H * k};
        SDL_BlitScaled(src, nullptr, s, &dst);
        SDL_FreeSurface(src);
    } else {
        SDL_LockSurface(s);
        bool same = s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                    s->format->format == SDL_PIXELFORMAT_RGB888;
        if (!same) {
            // Another 32-bit layout: at most 16 colours are on the screen, map each once.
            std::uint32_t from[16], to[16];
            int n = 0;
            for (std::uint32_t& v : picture) {
                int i = 0;
                while (i < n && from[i] != v) i++;
                if (i == n) {
                    std::uint32_t mapped =
                        SDL_MapRGB(s->format, v >> 16 & 255, v >> 8 & 255, v & 255);
                    if (n == 16) {
                        v = mapped;
                        continue;
                    }
                    from[n] = v;
                    to[n++] = mapped;
                }
                v = to[i];
            }
        }
        for (int y = 0; y < H; y++) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         size_t(oy + y * k) * s->pitch) +
                        ox;
            const std::uint32_t* src = picture.data() + size_t(y) * W;
            if (k == 1) {
                std::memcpy(row, src, size_t(W) * 4);
                continue;
            }
            if (k == 2) {
                for (int x = 0; x < W; x++) row[2 * x] = row[2 * x + 1] = src[x];
            } else {
                for (int x = 0; x < W; x++) std::fill(row + x * k, row + x * k + k, src[x]);
            }
            for (int r = 1; r < k; r++)
                std::memcpy(reinterpret_cast<std::uint8_t*>(row) + size_t(r) * s->pitch, row,
                            size_t(W) * k * 4);
        }
        SDL_UnlockSurface(s);
    }
    SDL_UpdateWindowSurface(window);
}

void render_with_gpu() {
    SDL_UpdateTexture(texture, nullptr, picture.data(), W * 4);
    int k = 0, ox = 0, oy = 0;
    placement(k, ox, oy);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect dst{ox, oy, W * k, H * k};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

void remember_shown(const Machine& m) {
    shown->changes = m.changes;
    std::memcpy(shown->frame, m.frame, sizeof shown->frame);
    std::memcpy(shown->palette, m.palette, sizeof shown->palette);
    std::memcpy(shown->console, m.console, sizeof shown->console);
    shown->graphics = m.graphics;
    shown->cursor = cursor_visible(m);
    shown->x = m.mouse_x;
    shown->y = m.mouse_y;
    shown->hot_x = m.hot_x;
    shown->hot_y = m.hot_y;
    std::memcpy(shown->masks, m.cursor_masks, sizeof shown->masks);
}

// --- Window keys and the player's input. ---

void toggle_fullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw = true;
    save_config();
}

void screenshot() {
    char name[32];
    for (int n = 0; n < 1000; n++) {
        std::snprintf(name, sizeof name, "kwplay-%03d.png", n);
        if (access(name, F_OK) != 0) {
            if (save_png(name) != 0)
                std::fprintf(stderr, "%s: cannot write the screenshot %s\n", program_name, name);
            return;
        }
    }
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

void on_mouse(int wx, int wy) {
    if (!player_input) return;
    int k = 0, ox = 0, oy = 0;
    placement(k, ox, oy);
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
    mouse_move(std::clamp((wx - ox) / k, 0, W - 1), std::clamp((wy - oy) / k, 0, H - 1));
}

void handle(const SDL_Event& e) {
    Machine& m = machine();
    switch (e.type) {
    case SDL_QUIT:
        // The close button ends every program at once; no file is touched.
        m.close_requested = 1;
        end_now(0);
    case SDL_KEYDOWN:
        on_key(e.key);
        break;
    case SDL_MOUSEMOTION:
        on_mouse(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!player_input || e.button.button != SDL_BUTTON_LEFT) break;
        on_mouse(e.button.x, e.button.y);
        mouse_button(e.type == SDL_MOUSEBUTTONDOWN);
        if (e.type == SDL_MOUSEBUTTONDOWN) m.input_serial++;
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

// Software GL costs some 90 MB for a 640 x 480 picture; without a GPU the window surface is
// drawn directly.
bool have_gpu() {
    if (const char* force = std::getenv("KWCARDS_RENDER"); force && *force)
        return std::strcmp(force, "gpu") == 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

} // namespace

bool window_open(int scale, bool full, std::string& error) {
    int s = 2;
    bool f = false;
    load_config(s, f);
    if (scale > 0) s = scale;
    if (full) f = true;
    bool gpu = have_gpu();
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0"); // the mouse is never held by the window
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (s > 1 && (W * s > usable.w || H * s > usable.h)) s--;
    remembered_scale = s;
    fullscreen = f;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (f ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow("Kettlewick Card Games", SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, W * s, H * s, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window, W, H);
    SDL_StopTextInput(); // keys are read as keys; no input method is needed
    if (gpu) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer)
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, W, H);
        if (!texture && renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!shown) shown = new Shown{};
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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void window_pump(int wait_ms) {
    if (!window) return;
    SDL_Event e;
    if (wait_ms > 0) {
        if (!SDL_WaitEventTimeout(&e, wait_ms)) return;
        handle(e);
    }
    while (SDL_PollEvent(&e)) handle(e);
}

bool window_changed() {
    if (!window) return false;
    if (redraw) return true;
    const Machine& m = machine();
    if (cursor_visible(m) != shown->cursor || m.graphics != shown->graphics) return true;
    if (shown->cursor &&
        (m.mouse_x != shown->x || m.mouse_y != shown->y || m.hot_x != shown->hot_x ||
         m.hot_y != shown->hot_y || std::memcmp(m.cursor_masks, shown->masks, sizeof shown->masks)))
        return true;
    if (m.changes == shown->changes) return false;
    // Drawing the same pixels again (a ring redrawn at every poll) is no change.
    bool same = std::memcmp(m.palette, shown->palette, sizeof shown->palette) == 0 &&
                (m.graphics ? std::memcmp(m.frame, shown->frame, sizeof shown->frame) == 0
                            : std::memcmp(m.console, shown->console, sizeof shown->console) == 0);
    if (same) shown->changes = m.changes;
    return !same;
}

std::int64_t window_next_frame_ns() {
    return last_frame + frame_ns;
}

bool window_present() {
    if (!window || !window_changed()) return false;
    const Machine& m = machine();
    build_picture(m);
    if (renderer)
        render_with_gpu();
    else
        blit_to_surface();
    // The system's pointer would stand beside the driver's own cursor.
    static int pointer = -1;
    int want = cursor_visible(m) ? SDL_DISABLE : SDL_ENABLE;
    if (want != pointer) SDL_ShowCursor(pointer = want);
    remember_shown(m);
    redraw = false;
    last_frame = monotonic_ns();
    return true;
}

void window_set_player_input(bool on) {
    player_input = on;
}

} // namespace pc::rt

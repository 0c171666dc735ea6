// How fast the PC draws: the shapes, image blocks and text the games use most, and turning the
// framebuffer into the window's pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/present.h"

namespace {

// A block of the given size cut from a screen of every colour.
std::vector<unsigned char> block(int w, int h) {
    pc::open_graphics();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pc::put_pixel(x, y, (x * 7 + y * 3) & 15);
    std::vector<unsigned char> b(pc::image_size(0, 0, w - 1, h - 1));
    pc::get_image(0, 0, w - 1, h - 1, b.data());
    return b;
}

void full_screen_bar(benchmark::State& state) {
    pc::open_graphics();
    int c = 0;
    for (auto _ : state) {
        pc::set_fill_color(++c & 15); // a new colour each time, so every pixel changes
        pc::bar(0, 0, 639, 479);
    }
}
BENCHMARK(full_screen_bar);

void put_large_card(benchmark::State& state) {
    const std::vector<unsigned char> b = block(66, 91);
    const int mode = static_cast<int>(state.range(0));
    int x = 0;
    for (auto _ : state) {
        pc::put_image(101 + (x++ & 7), 100, b.data(), mode); // every alignment to a byte
        benchmark::ClobberMemory();
    }
}
BENCHMARK(put_large_card)->Arg(pc::copy_put)->Arg(pc::and_put);

void capture_pointer_area(benchmark::State& state) {
    block(66, 91);
    std::vector<unsigned char> b(pc::image_size(0, 0, 20, 10));
    for (auto _ : state) {
        pc::get_image(13, 20, 33, 30, b.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(capture_pointer_area);

void title_card_games(benchmark::State& state) {
    pc::open_graphics();
    pc::set_text_style(pc::triplex_font, 9);
    int c = 0;
    for (auto _ : state) {
        pc::set_color(++c & 15);
        pc::out_text_xy(40, 50, "CARD GAMES");
    }
}
BENCHMARK(title_card_games);

void flood_fill_300(benchmark::State& state) {
    pc::open_graphics();
    pc::set_color(15);
    pc::rectangle(100, 100, 401, 401); // 300 x 300 inside
    int c = 0;
    for (auto _ : state) {
        pc::set_fill_color(1 + (++c % 14));
        pc::flood_fill(250, 250, 15);
    }
}
BENCHMARK(flood_fill_300);

void frame_to_rgb(benchmark::State& state) {
    block(640, 480);
    std::vector<std::uint32_t> rgb(640 * 480);
    for (auto _ : state) {
        pc::frame_to_rgb32(pc::machine(), rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(frame_to_rgb);

} // namespace

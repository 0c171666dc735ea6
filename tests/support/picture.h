// Pictures as pixels, for comparing screenshots: reading and writing PNG files as 0xAARRGGBB.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kwtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // row by row, 0xAARRGGBB

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// false when the file is missing or no PNG.
bool read_png(const std::filesystem::path& file, Picture& picture);
bool write_png(const std::filesystem::path& file, const Picture& picture);

} // namespace kwtest

// Pictures as pixels, for comparing screenshots: reading and writing PNG files as 0xAARRGGBB.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kwtest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // row by row, 0xAARRGGBB

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; } // without alpha
};

// false when the file is missing or no PNG.
bool read_png(const std::filesystem::path& file, Picture& picture);
bool write_png(const std::filesystem::path& file, const Picture& picture);
// True when both files are pictures with the same pixels.
bool same_picture(const std::filesystem::path& a, const std::filesystem::path& b);
// The expected picture of a screen: tests/golden/NAME.png.
std::filesystem::path golden(const std::string& name);

} // namespace kwtest

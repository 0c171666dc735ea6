/*
 * Converts PNG files to and from one 32-bit word per pixel with libpng's simplified interface, so
 * that pictures compare by size and pixels, however their files are compressed. same_picture loads
 * both files through read_png and counts a failed read as a difference; golden only builds a path.
 */
#include "support/picture.h"

#include <png.h>

namespace kwtest {

bool read_png(const std::filesystem::path& file, Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_BGRA; // in memory as little-endian 0xAARRGGBB words
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.assign(std::size_t(image.width) * image.height, 0);
    // Stride 0 means rows without padding, which fits the width * height buffer.
    bool ok = png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool write_png(const std::filesystem::path& file, const Picture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(picture.width);
    image.height = unsigned(picture.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

bool same_picture(const std::filesystem::path& a, const std::filesystem::path& b) {
    Picture pa, pb;
    // Sizes are compared too: 2x3 and 3x2 pictures can hold equal pixel lists.
    return read_png(a, pa) && read_png(b, pb) && pa.width == pb.width && pa.height == pb.height &&
           pa.pixels == pb.pixels;
}

std::filesystem::path golden(const std::string& name) {
    return std::filesystem::path(KW_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

} // namespace kwtest

// The art generator: paints every picture of the game, turns each into an image block on the
// PC's screen (so the block format lives only in the PC) and writes the image data files.
//   kwart ART_DIR GAME_DIR [--preview DIR]
// --preview also writes contact sheets of every block, read back from the files just written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

struct DataFile {
    const char* name;
    std::vector<art::Canvas> images;
};

std::vector<unsigned char> block_of(const art::Canvas& c) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) pc::put_pixel(x, y, c.get(x, y));
    std::vector<unsigned char> block(pc::image_size(0, 0, c.w - 1, c.h - 1));
    pc::get_image(0, 0, c.w - 1, c.h - 1, block.data());
    return block;
}

// Written beside the old file and renamed over it, so a failed run leaves the old file whole.
void write_file(const fs::path& path, const std::vector<art::Canvas>& images) {
    const fs::path temp = path.string() + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    for (const auto& image : images) {
        std::vector<unsigned char> block = block_of(image);
        ok = ok && std::fwrite(block.data(), 1, block.size(), f) == block.size();
    }
    if (f) ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "kwart: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Puts every block of a file on the screen in rows, from (x, y), `gap` pixels apart.
void lay_out(const fs::path& file, int x0, int& y, int gap) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return;
    int x = x0, row_h = 0;
    unsigned char* block = nullptr;
    while (pc::read_block(f, &block) == pc::block_ok) {
        int w = (block[0] | block[1] << 8) + 1, h = (block[2] | block[3] << 8) + 1;
        if (x + w > pc::screen_width - 4) x = x0, y += row_h + gap, row_h = 0;
        pc::put_image(x, y, block, pc::copy_put);
        x += w + gap;
        row_h = std::max(row_h, h);
        std::free(block);
    }
    y += row_h + gap;
    std::fclose(f);
}

void sheet(const fs::path& game, const fs::path& png, int background,
           std::initializer_list<const char*> files) {
    pc::set_all_palette(pc::standard_palette());
    pc::set_fill_color(background);
    pc::bar(0, 0, pc::screen_width - 1, pc::screen_height - 1);
    int y = 4;
    for (const char* name : files) lay_out(game / name, 4, y, 4);
    pc::save_png(png.c_str());
}

// The control icons where the game puts them: copied on the white instructions page, inverted
// on the black options page; and the suit symbols in the Crazy Eights suit chooser.
void icons_view(const fs::path& game, const fs::path& png) {
    std::vector<unsigned char*> icons;
    std::FILE* f = std::fopen((game / "source1.dat").c_str(), "rb");
    unsigned char* block = nullptr;
    while (f && pc::read_block(f, &block) == pc::block_ok) icons.push_back(block);
    if (f) std::fclose(f);
    pc::set_all_palette(pc::standard_palette());
    pc::set_fill_color(15);
    pc::bar(0, 0, 639, 239);
    pc::set_fill_color(0);
    pc::bar(0, 240, 639, 479);
    if (icons.size() == 19) {
        pc::put_image(10, 200, icons[16], pc::copy_put);
        pc::put_image(590, 200, icons[17], pc::copy_put);
        pc::put_image(295, 165, icons[18], pc::copy_put);
        pc::put_image(591, 445, icons[17], pc::not_put);
        pc::put_image(10, 445, icons[18], pc::not_put);
        pc::put_image(10, 380, icons[16], pc::not_put);
        pc::put_image(591, 380, icons[18], pc::not_put);
        // the suit chooser: a white box with a blue edge, the symbols at their places
        pc::set_fill_color(15);
        pc::set_color(1);
        pc::bar(60, 20, 200, 65);
        pc::rectangle(60, 20, 200, 65);
        pc::put_image(62, 30, icons[0], pc::copy_put);
        pc::put_image(94, 22, icons[1], pc::copy_put);
        pc::put_image(133, 22, icons[2], pc::copy_put);
        pc::put_image(170, 22, icons[3], pc::copy_put);
    }
    for (unsigned char* b : icons) std::free(b);
    pc::save_png(png.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--preview")) {
        std::fprintf(stderr, "usage: kwart ART_DIR GAME_DIR [--preview DIR]\n");
        return 2;
    }
    const fs::path art_dir = argv[1], game = argv[2];
    pc::start_for_test();
    pc::open_graphics();

    const art::MapFile suits = art::load_maps((art_dir / "suits.txt").string());
    const art::MapFile faces = art::load_maps((art_dir / "faces.txt").string());
    const std::vector<DataFile> files = {
        {"source0.dat", art::card_backs(suits)},
        {"source1.dat", art::icon_images(suits)},
        {"source2.dat", art::face_pictures(faces, suits)},
        {"source3.dat", {art::opening_picture(suits)}},
        {"source5.dat", art::walker_frames(0, suits)},
        {"source6.dat", art::walker_frames(1, suits)},
    };
    fs::create_directories(game);
    for (const auto& f : files) write_file(game / f.name, f.images);

    if (argc == 5) {
        const fs::path dir = argv[4];
        fs::create_directories(dir);
        sheet(game, dir / "sheet_backs_icons.png", 7, {"source0.dat", "source1.dat"});
        sheet(game, dir / "sheet_faces.png", 7, {"source2.dat"});
        sheet(game, dir / "sheet_walkers.png", 0, {"source5.dat", "source6.dat", "source3.dat"});
        icons_view(game, dir / "icons_in_place.png");
    }
    pc::close_graphics();
    return 0;
}

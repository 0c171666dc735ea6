// For the benchmarks: a headless PC with the real card images, read from the game directory that
// the build writes beside the bench programs.
#pragma once
#include <filesystem>

#include "platform/pc.h"
#include "platform/testing.h"
#include "table/table.h"

inline void loadgameimages() {
    namespace fs = std::filesystem;
    pc::start_for_test();
    pc::open_graphics();
    fs::path game = fs::canonical("/proc/self/exe").parent_path().parent_path() / "game";
    fs::path here = fs::current_path();
    fs::current_path(game);
    loadicons(0);
    loadicons(1);
    loadcrds();
    fs::current_path(here);
}

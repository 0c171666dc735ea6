// In-process tests of one screen: a private copy of the game directory for the whole suite,
// entered as the current directory, and the headless PC in graphics mode with the icons loaded.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/pc.h"
#include "platform/testing.h"
#include "support/run.h"
#include "table/draw.h"

namespace kwtest {

class ScreenSuite : public ::testing::Test {
  protected:
    static inline GameDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new GameDir;
        ASSERT_EQ(chdir(dir->path().c_str()), 0);
        pc::start_for_test();
        pc::open_graphics();
        loadicons(0);
    }
    static void TearDownTestSuite() {
        (void)chdir("/");
        delete dir;
        dir = nullptr;
    }
};

} // namespace kwtest

// Fuzzes the settings file reader: any "kwcards.ini" gives 14 settings of 16 bits and a table
// colour of the palette, and what savechanges writes reads back the same.
#include <cstring>

#include "fuzz.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    kwfuzz::setup();
    static const int defaults[14] = {2, 5, 3, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(data, defaults, sizeof data);
    screencolor = 0;
    kwfuzz::write_file("kwcards.ini", bytes, size);
    fillarray();
    for (int v : data)
        if (v < -32768 || v > 32767) kwfuzz::fail("a setting beyond 16 bits");
    if (screencolor < 0 || screencolor > 15) kwfuzz::fail("a table colour beyond the palette");

    int read[14];
    std::memcpy(read, data, sizeof read);
    savechanges();
    std::memcpy(data, defaults, sizeof data);
    fillarray();
    if (std::memcmp(read, data, sizeof read) != 0)
        kwfuzz::fail("the saved settings read back otherwise");
    return 0;
}

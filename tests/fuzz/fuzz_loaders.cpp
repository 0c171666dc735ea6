// Fuzzes the card table's image loaders on whole files: the first byte chooses the file
// ("source1.dat", "source2.dat" or "source0.dat" with the two backs of the next bytes), the rest
// is its contents. A loader either fills its entries or ends the program with status 0, and
// the entries it filled are whole blocks.
#include <cstdlib>

#include "fuzz.h"
#include "platform/image.h"
#include "settings/settings.h"
#include "table/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    kwfuzz::setup();
    if (size < 3) return 0;
    const int which = bytes[0] % 3;
    static const char* names[3] = {"source1.dat", "source2.dat", "source0.dat"};
    kwfuzz::write_file(names[which], bytes + 3, size - 3);
    data[0] = bytes[1] % 8; // 0 and 7 stand for a hand-edited file's choices
    data[1] = bytes[2] % 8;
    const int first = which == 0 ? 0 : which == 1 ? 19 : 43;
    const int last = which == 0 ? 18 : which == 1 ? 42 : 44;
    try {
        if (which < 2)
            loadicons(unsigned(which));
        else
            loadcrds();
    } catch (const kwfuzz::ProgramEnd& e) {
        if (e.status != 0)
            kwfuzz::fail("a loader ended the program with status " + std::to_string(e.status));
        return 0;
    }
    for (int i = first; i <= last; i++) {
        const unsigned char* b = icons[i];
        if (!b) kwfuzz::fail("a loaded entry is empty");
        if ((b[0] | b[1] << 8) >= 640 || (b[2] | b[3] << 8) >= 480)
            kwfuzz::fail("an entry larger than the screen");
    }
    return 0;
}

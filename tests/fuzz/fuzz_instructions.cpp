// Fuzzes the instructions text reader: any "instruct.tex" fills at most maxinstructs page lines of
// at most 53 characters that the pager can show.
#include <cstring>

#include "fuzz.h"
#include "instructions/instructions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    kwfuzz::setup();
    kwfuzz::write_file("instruct.tex", bytes, size);
    int n = readinstructs();
    if (n < 0 || n > maxinstructs) kwfuzz::fail("entries read: " + std::to_string(n));
    for (int i = 0; i < maxinstructs; i++) {
        const char* s = strings[i];
        std::size_t len = strnlen(s, sizeof strings[i]);
        if (len > 53) kwfuzz::fail("a page line longer than 53 characters");
        if (i >= n && len != 0) kwfuzz::fail("a line after the last one read is not empty");
        for (std::size_t k = 0; k < len; k++)
            if (s[k] < 32 || s[k] > 126)
                kwfuzz::fail("a page line with a character that cannot be drawn");
    }
    return 0;
}

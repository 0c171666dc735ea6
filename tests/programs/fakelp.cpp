// A stand-in print command for the instructions tests: it appends each argument it was given,
// one a line, to "printed.log" in its current directory, and prints nothing.
#include <cstdio>

int main(int argc, char** argv) {
    std::FILE* f = std::fopen("printed.log", "a");
    if (!f) return 1;
    for (int i = 1; i < argc; i++) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}

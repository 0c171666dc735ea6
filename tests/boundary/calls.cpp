// Compiled by the boundary tests as game code is, with src/platform/forbidden.h in front and the
// games' include path: with no CALL_ defined it must compile; each CALL_ is one machine call
// that game code may not make, ADDRESS_OF takes the address of a forbidden function and NAME_OF
// uses a forbidden name of a class or namespace.
#if defined(CALL_sdl)
#include <SDL.h>
#endif
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc.h"

// A game's own names that are also names of the machine's functions stay allowed.
struct lid {
    bool open() const { return true; }
    int remove(int n) const { return n; }
};

int game_code() {
    int n = pc::next_random() + int(pc::ticks()) + int(pc::seconds());
    if (pc::file* f = pc::open_data_file("kwcards.ini", 4096)) std::fclose(f);
    std::vector<int> cards{3, 1, 3};
    cards.erase(std::remove(cards.begin(), cards.end(), 3), cards.end());
    n += lid().open() + lid().remove(int(cards.size()));
    if (n < 0) pc::exit(1);
#if defined(ADDRESS_OF)
    auto* taken = &ADDRESS_OF;
    n += taken != nullptr;
#elif defined(NAME_OF)
    int NAME_OF = 0;
#elif defined(CALL_fopen)
    std::FILE* f = std::fopen("kwcards.ini", "r");
#elif defined(CALL_FILE)
    std::FILE* f = pc::open_data_file("kwcards.ini");
#elif defined(CALL_tmpfile)
    n += std::tmpfile() != nullptr;
#elif defined(CALL_remove)
    n += std::remove("kwcards.ini");
#elif defined(CALL_rename)
    n += std::rename("kwcards.ini", "kwcards.old");
#elif defined(CALL_open)
    n += open("kwcards.ini", O_RDONLY);
#elif defined(CALL_openat)
    n += openat(AT_FDCWD, "kwcards.ini", O_RDONLY);
#elif defined(CALL_opendir)
    n += opendir(".") != nullptr;
#elif defined(CALL_unlink)
    n += unlink("kwcards.ini");
#elif defined(CALL_mkdir)
    n += mkdir("scores", 0755);
#elif defined(CALL_ifstream)
    std::ifstream in("kwcards.ini");
#elif defined(CALL_ofstream)
    std::ofstream out("kwcards.ini");
#elif defined(CALL_filesystem)
    n += int(std::filesystem::exists("kwcards.ini"));
#elif defined(CALL_chrono)
    n += int(std::chrono::steady_clock::now().time_since_epoch().count());
#elif defined(CALL_time)
    n += int(std::time(nullptr));
#elif defined(CALL_clock)
    n += int(clock());
#elif defined(CALL_localtime)
    n += std::localtime(nullptr)->tm_hour;
#elif defined(CALL_gmtime)
    n += std::gmtime(nullptr)->tm_hour;
#elif defined(CALL_rand)
    n += std::rand();
#elif defined(CALL_srand)
    std::srand(1);
#elif defined(CALL_random_device)
    std::random_device r;
#elif defined(CALL_mt19937)
    std::mt19937 g(1);
#elif defined(CALL_mt19937_64)
    std::mt19937_64 g(1);
#elif defined(CALL_minstd_rand)
    std::minstd_rand g(1);
#elif defined(CALL_default_random_engine)
    std::default_random_engine g;
#elif defined(CALL_mersenne_twister_engine)
    std::mersenne_twister_engine<unsigned, 32, 624, 397, 31, 0x9908b0df, 11, 0xffffffff, 7,
                                 0x9d2c5680, 15, 0xefc60000, 18, 1812433253>
        g;
#elif defined(CALL_getenv)
    n += std::getenv("HOME") != nullptr;
#elif defined(CALL_system)
    n += std::system("lp readme.doc");
#elif defined(CALL_popen)
    n += popen("lp", "w") != nullptr;
#elif defined(CALL_fork)
    n += fork();
#elif defined(CALL_execvp)
    n += execvp("lp", nullptr);
#elif defined(CALL_posix_spawn)
    n += posix_spawn(nullptr, "lp", nullptr, nullptr, nullptr, nullptr);
#elif defined(CALL_signal)
    std::signal(SIGINT, SIG_IGN);
#elif defined(CALL_kill)
    n += kill(0, SIGTERM);
#elif defined(CALL_sleep_for)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#elif defined(CALL_exit)
    std::exit(1);
#elif defined(CALL_abort)
    std::abort();
#endif
    return n;
}

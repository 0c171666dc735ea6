// Compiled by the boundary tests as game code is, with src/platform/forbidden.h in front: with
// no CALL_ defined it must compile; each CALL_ is one machine call that game code may not make.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/pc.h"

int game_code() {
    int n = pc::next_random() + int(pc::ticks()) + int(pc::seconds());
    if (std::FILE* f = pc::open_data_file("kwcards.ini", 4096)) std::fclose(f);
#if defined(CALL_fopen)
    std::FILE* f = std::fopen("kwcards.ini", "r");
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
#elif defined(CALL_rand)
    n += std::rand();
#elif defined(CALL_random_device)
    std::random_device r;
#elif defined(CALL_mt19937)
    std::mt19937 g(1);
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
#elif defined(CALL_sleep_for)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
    return n;
}

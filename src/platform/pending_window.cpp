// Temporary definitions until the PC's window frontend lands.
#include <string>

#include "platform/runtime.h"

namespace pc::rt {
bool window_open(int, bool, std::string& error) {
    error = "the window frontend is not built yet";
    return false;
}
void window_close() {}
void window_pump(int) {}
bool window_present() { return false; }
bool window_changed() { return false; }
std::int64_t window_next_frame_ns() { return 0; }
void window_set_player_input(bool) {}
} // namespace pc::rt

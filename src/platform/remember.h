// The player's own configuration beside the window's size: small numbers kept between runs.
#pragma once
#include <string>

namespace pc {

// A file of the player's own configuration, beside the window's remembered size:
// $XDG_CONFIG_HOME/kwcards/FILE, else ~/.config/kwcards/FILE; "" when neither can be found.
std::string config_path(const std::string& file);
// A small number remembered between runs in the configuration file `file`, one "key=value" a
// line. recall gives `fallback` when the file, the key or a value from lo to hi is missing;
// remember replaces the file whole, keeping its other keys. 0 when it was written.
int recall(const char* file, const char* key, int lo, int hi, int fallback);
int remember(const char* file, const char* key, int value);

} // namespace pc

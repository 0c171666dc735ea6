// Reading the game's data files: every read of a file the player or the installer may have
// replaced goes through here. Only a regular file is opened (a directory, device or FIFO counts
// as missing, and opening never waits for a writer), and no more than a limit is read from it.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace pc {

constexpr std::size_t whole_file = static_cast<std::size_t>(-1);

// Whether a link in place of the file is followed to a regular file, or counts as missing (the
// files the game keeps of its own, which nobody else has reason to link).
enum class links { follow, refuse };

// Opens `name` for reading as a stream that ends after at most `limit` bytes; nullptr when it
// is missing, unreadable or not a regular file. Closed with std::fclose.
std::FILE* open_data_file(const char* name, std::size_t limit = whole_file,
                          links rule = links::follow);

enum class read_status { ok, missing, too_long };
// Reads the whole of `name` into `text`. missing as above; too_long when the file holds more
// than `limit` bytes (then `text` holds the first `limit`).
read_status read_data_file(const std::string& name, std::size_t limit, std::string& text,
                           links rule = links::follow);

} // namespace pc

// The PC's disk services: drives, free space, directories, file search and copy.
#pragma once
#include <string>

namespace pc {

// 0 for A:, 1 for B:, 2 for C: ... A start from a directory the player cannot write to, or from
// removable media, counts as a floppy drive (0).
int current_drive();
// Free bytes of the filesystem that holds (or will hold) `path`; < 0 when it cannot be asked.
double free_bytes(const std::string& path);
std::string current_dir();
int change_dir(const std::string& path); // 0 ok
int make_dir(const std::string& path);   // 0 ok or already there
int make_path(const std::string& path);  // the same, making missing parents too
// Number of files in `dir` whose names match a DOS pattern such as "source*.dat".
int count_matches(const std::string& dir, const std::string& pattern);
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
// Copies a regular file (its mode too), replacing `to` whole or not at all; 0 ok.
int copy_file(const std::string& from, const std::string& to);

} // namespace pc

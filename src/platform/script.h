// The input script: its commands, read and checked before anything is drawn. Platform-internal.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace pc::script {

enum class Op { key, wait, move, click, press, release, shot, close, hide };

struct Command {
    Op op;
    int line;         // in the script file, for messages
    int a = 0, b = 0; // key code; ticks; x and y
    std::string text; // the file of a shot
};

// The commands the parser knows, with their arguments and what they do: the parser looks a line's
// command up here, and --help and the README list them from here.
struct Syntax {
    const char* name;
    Op op;
    const char* args; // "" for none
    const char* what;
};
std::span<const Syntax> syntax();
// The script's part of --help: every command with its arguments, the unit of `wait` and every
// key name the parser knows.
std::string help();

// Reads a script file into commands. On a bad line returns false with "FILE:LINE: reason".
bool load(const std::string& path, std::vector<Command>& out, std::string& error);
// The same from text already read (`name` stands for the file in messages).
bool parse(const std::string& text, const std::string& name, std::vector<Command>& out,
           std::string& error);

} // namespace pc::script

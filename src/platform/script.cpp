// Reading the input script: one command a line, blank lines and # comments ignored; every bad
// line is refused with its number before the program draws anything.
#include "platform/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/datafile.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace pc::script {
namespace {

// Also strips a carriage return, so a script saved with CRLF line ends parses the same as one with
// LF: " \tkey a\r" becomes "key a". Text made only of these characters gives "".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The cast to int loses nothing only while lo and hi themselves fit an int, as they do in every
// call here. v is written only on success.
bool to_int(const std::string& s, long lo, long hi, int& v) {
    long n = 0;
    if (!rt::parse_number(s, lo, hi, n)) return false;
    v = int(n);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// Leaves text empty; only a shot fills it, after this returns.
Command make(Op op, int line, int a = 0, int b = 0) {
    Command c{op, line, a, b, {}};
    return c;
}

// The order here is the order of the help text. Two names share Op::key, so the op alone does not
// tell a line's syntax: parse_line has to test for "type" by name before it switches on the op.
constexpr Syntax table[] = {
    {"key", Op::key, "KEY", "put one key into the keyboard buffer (waits while it is full)"},
    {"type", Op::key, "TEXT", "a key for each character after the blank, blanks included"},
    {"wait", Op::wait, "TICKS",
     "let TICKS clock ticks (18.2 a second) pass before the next command"},
    {"move", Op::move, "X Y", "move the mouse to the screen's pixel X, Y (0 0 top left)"},
    {"click", Op::click, "X Y", "move there and click the left button"},
    {"press", Op::press, "X Y", "move there and hold the left button down"},
    {"release", Op::release, "", "let the left button up"},
    {"shot", Op::shot, "FILE", "save the screen as a PNG picture in FILE"},
    {"close", Op::close, "", "end the program at once with status 0"},
    {"hide", Op::hide, "", "as the web page hidden: keep what a close keeps, and go on"},
};

// Matches the whole name, case included. The pointer leads into the static table, so it stays
// valid.
const Syntax* find(const std::string& name) {
    for (const Syntax& c : table)
        if (name == c.name) return &c;
    return nullptr;
}

// One line into zero or more commands; "" when fine, else the reason.
std::string parse_line(const std::string& raw, int line, std::vector<Command>& out) {
    // Trimming comes first, so an indented # still starts a comment. A # further along does not:
    // "wait 5 # x" has four arguments' worth of text after trimming the command off only in part,
    // namely "5", "#" and "x", and is refused.
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') return "";
    size_t sp = s.find_first_of(" \t");
    std::string cmd = s.substr(0, sp);
    // Drops exactly one separator: "type  a" with two blanks leaves " a", which makes two keys.
    std::string rest = sp == std::string::npos ? "" : s.substr(sp + 1);
    const Syntax* syn = find(cmd);
    if (!syn) return "unknown command '" + cmd + "'";
    // `type` keeps its blanks: every character after the one separating blank is a key.
    if (cmd == "type") {
        if (rest.empty()) return "type needs the text to type";
        for (char c : rest) {
            int code = keys::from_char(c);
            if (code < 0) return std::string("type: no key types the character '") + c + "'";
            // Each character becomes its own command with the same line number. If a later
            // character has no key, those before it are already in out.
            out.push_back(make(Op::key, line, code));
        }
        return "";
    }
    auto args = words(rest);
    switch (syn->op) {
    case Op::key: {
        if (args.size() != 1) return "key needs one key (a character, a name, Ctrl+X or 0xNNNN)";
        int code = keys::from_name(args[0]);
        if (code < 0) return "unknown key '" + args[0] + "'";
        out.push_back(make(Op::key, line, code));
        return "";
    }
    case Op::wait: {
        int n = 0;
        // Up to 2^30 ticks (about two years), so the end of the wait compares modulo 2^32.
        if (args.size() != 1 || !to_int(args[0], 0, 1L << 30, n))
            return "wait needs a number of clock ticks (0 to 1073741824)";
        out.push_back(make(Op::wait, line, n));
        return "";
    }
    case Op::move:
    case Op::click:
    case Op::press: {
        int x = 0, y = 0;
        // The driver keeps the mouse inside its range; the script may point anywhere.
        if (args.size() != 2 || !to_int(args[0], -32768, 32767, x) ||
            !to_int(args[1], -32768, 32767, y))
            return cmd + " needs X Y, two whole numbers of screen pixels";
        out.push_back(make(syn->op, line, x, y));
        return "";
    }
    case Op::release:
    case Op::close:
    case Op::hide:
        if (!args.empty()) return cmd + " takes nothing after it";
        out.push_back(make(syn->op, line));
        return "";
    case Op::shot: {
        // Taken from rest, not from args, so a file name may contain blanks: "shot my file.png"
        // saves to "my file.png".
        std::string file = trim(rest);
        if (file.empty()) return "shot needs a file name";
        Command c = make(Op::shot, line);
        c.text = file;
        out.push_back(c);
        return "";
    }
    }
    // Each Op returns from its own case above; this keeps a return value on the path after the
    // switch.
    return "unknown command '" + cmd + "'";
}

} // namespace

std::span<const Syntax> syntax() {
    return table;
}

std::string help() {
    std::string h = "Input script (--script=FILE): one command a line; blank lines and lines\n"
                    "starting with # are left out.\n";
    for (const Syntax& c : table) {
        std::string left = std::string("  ") + c.name + (*c.args ? " " : "") + c.args;
        // Pads the left part to 16 characters, or by one blank if it is already that long, so the
        // description never runs into it.
        left.resize(std::max<size_t>(left.size() + 1, 16), ' ');
        h += left + c.what + "\n";
    }
    h += "KEY is one printable character (a capital letter or a shifted sign with Shift),\n"
         "a key's name, either with Ctrl+ or Shift+ before it (Ctrl+W, Shift+Tab), or a\n"
         "key code 0xNNNN (scan code and character). The names, in any case:\n";
    size_t column = 0; // on the names' current line
    for (std::string_view name : keys::names()) {
        // The 1 is the blank before the name. At column 70 a 7-letter name ends at 78 and stays;
        // an 8-letter one would reach 79 and wraps.
        if (column > 0 && column + 1 + name.size() > 78) {
            h += '\n';
            column = 0;
        }
        if (column == 0) {
            h += ' ';
            column = 1;
        }
        h += ' ';
        h += name;
        column += 1 + name.size();
    }
    return h + '\n';
}

// Appends to out without clearing it and stops at the first bad line, so after a failure out still
// holds the commands read before it. Blank and comment lines count too, which keeps the reported
// number equal to the line's place in the text.
bool parse(const std::string& text, const std::string& name, std::vector<Command>& out,
           std::string& error) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n++;
        std::string why = parse_line(line, n, out);
        if (!why.empty()) {
            error = name + ":" + std::to_string(n) + ": " + why;
            return false;
        }
    }
    return true;
}

// A script longer than this is refused rather than cut off in the middle of a command.
constexpr std::size_t script_limit = 16u << 20;

bool load(const std::string& path, std::vector<Command>& out, std::string& error) {
    std::string text;
    switch (read_data_file(path, script_limit, text)) {
    case read_status::missing:
        error = path + ": cannot read the script";
        return false;
    case read_status::too_long:
        error = path + ": the script is longer than 16 MiB";
        return false;
    case read_status::ok:
        break;
    }
    return parse(text, path, out, error);
}

} // namespace pc::script

namespace pc::rt {

// Decimal only, and the whole string must be used up: "12x" stops at the x and is refused. The
// empty string needs its own test, since strtoll would return 0 with end at the terminator. v is
// untouched on failure.
bool parse_number(const std::string& s, long long lo, long long hi, long long& v) {
    if (s.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so a stale value would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno || n < lo || n > hi) return false;
    v = n;
    return true;
}

bool parse_number(const std::string& s, long lo, long hi, long& v) {
    long long n = 0;
    // n is a long long, which selects the overload above rather than this one again. Its range
    // check makes the cast back to long exact.
    if (!parse_number(s, (long long)lo, (long long)hi, n)) return false;
    v = long(n);
    return true;
}

} // namespace pc::rt

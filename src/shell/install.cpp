// The installer: offered when the game is started from a place it cannot keep its files in (a
// read-only medium, removable media or the system-wide install), it copies the game into the
// player's own game directory for the next start.
#include <string>

#include "platform/pc.h"
#include "shell/shell.h"
#include "table/wait.h"

// The game's files, in the order they are copied; the program itself comes first.
static const char* const gamefiles[] = {
    "kwplay",      "source0.dat",  "source1.dat", "source2.dat", "source3.dat", "source4.dat",
    "source5.dat", "source6.dat",  "data1.cgs",   "data2.cgs",   "data4.cgs",   "data5.cgs",
    "data6.cgs",   "instruct.tex", "readme.doc",  "vendor.doc",  "file_id.diz"};

// A directory on lines of its own, indented by two, so that no line of the 80-column text screen
// wraps: a longer one is broken after a '/' that falls within the line, else at the line's end.
static void printpath(const std::string& path) {
    const size_t width = 76;
    size_t at = 0;
    while (at < path.size()) {
        size_t n = path.size() - at;
        if (n > width) {
            size_t slash = path.rfind('/', at + width - 1);
            n = slash != std::string::npos && slash > at ? slash - at + 1 : width;
        }
        pc::con_printf("  %s\n", path.substr(at, n).c_str());
        at += n;
    }
}

// The player's own files: the scoreboards and the settings.
static bool playersfile(const std::string& name) {
    return name == "kwcards.ini" || (name.rfind("data", 0) == 0 && name.size() > 8 &&
                                     name.compare(name.size() - 4, 4, ".cgs") == 0);
}

// 0 when the file is in place; a failed copy says so.
static int copyone(const std::string& from, const std::string& to, const char* name) {
    if (pc::copy_file(from, to) == 0) return 0;
    pc::con_printf("Unable to copy %s\n", name);
    return 1;
}

void install() {
    const std::string c = pc::install_dir();
    // The rule is "more than 410000 bytes"; a directory whose space cannot be asked gets no offer.
    double mult = pc::free_bytes(c);
    if (!(mult > 410000)) return;

    const std::string sdir = pc::current_dir();
    pc::con_print("\t\tINSTALLATION PROGRAM FOR KETTLEWICK CARD GAMES\n\n");
    // The directories stand on lines of their own, so the keys stay in their column.
    pc::con_print("You are currently running this program from\n");
    printpath(sdir);
    pc::con_print("\nThe option to install this program into\n");
    printpath(c);
    pc::con_print("is avaibable.\n");
    pc::con_print("\n\nIf you would like to install it there press              'I'");
    pc::con_print("\nIf you would not like to install this program and go\n");
    pc::con_print("on with the game press                                   'N'\n\n");

    int temp = 0;
    while (temp != 'I' && temp != 'N' && temp != 27) {
        temp = keychar(pc::con_getch());
    }
    if (temp == 'N') return;

    // Copy with the file system, never through a shell. The game directory's parents
    // (~/.local/share on a new account) may not exist yet.
    pc::make_path(c);
    int y = 0;
    for (const char* name : gamefiles) {
        std::string from = sdir + "/" + name;
        // Mended: a new installation over the player's game directory keeps the player's
        // scoreboards and settings; only the programs and data files are replaced.
        if (playersfile(name) && pc::file_exists(c + "/" + name)) continue;
        // Installed system-wide, the programs live apart from the data: the running program, and
        // the saver where the game starts it from.
        if (!pc::file_exists(from))
            from = std::string(name) == "kwplay" ? pc::program_file() : pc::program_path(name);
        // Mended: a file that could not be copied whole makes the installation unsuccessful,
        // even when an older copy of it is still there.
        if (copyone(from, c + "/" + name, name) != 0) y = 1;
    }

    if (!pc::dir_exists(c)) y = 1;
    if (pc::count_matches(c, "source*.dat") < 7) y = 1;
    if (pc::count_matches(c, "data*.cgs") < 5) y = 1;
    for (const char* name : {"kwplay", "instruct.tex", "readme.doc", "vendor.doc", "file_id.diz"})
        if (!pc::file_exists(c + "/" + name)) y = 1;

    if (y == 0) {
        pc::con_print("\n\n\n\nInstallation complete.  Next time you play this you may");
        pc::con_print(" run it\nfrom\n");
        printpath(c);
        pc::con_print("Hit any key to play.");
    } else {
        pc::con_print("\n\n\n\nUnsuccessful installation.  Attempt manual installation.");
        pc::con_print("\nFiles should include 0-6 source*.dat files.\n");
        pc::con_print("                 1,2,4,5 data*.cgs   files.\n");
        pc::con_print("                           kwplay   file.\n");
        pc::con_print("                      instruct.tex   file.\n");
        pc::con_print("                        readme.doc   file.\n");
        pc::con_print("                        vendor.doc   file.\n");
        pc::con_print("                       file_id.diz   file.\n");
        pc::con_print(
            "\nTHE GAME CAN RUN WITHOUT THE TWO DOCS, THE INSTRUCT.TEX FILE, FILE_ID.DIZ\n");
        pc::con_print(" AND THE FOUR DATA*.CGS FILES. READ README.DOC FOR MORE INFO.\n");
    }
    pc::con_getch();
    pc::con_clear();
}

// The instructions: the print-or-view prompt, the printer notice that prints "readme.doc", and
// the pager that shows "instruct.tex" nineteen lines a page.
#include "instructions/instructions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "saver/idle.h"
#include "table/prompt.h"
#include "table/table.h"

char strings[maxinstructs][55];
int tp;

static const int pagelines = 19;
// Decided: the pager has as many pages as the text needs, at least seven (a short text still
// leaves its empty pages to turn to) and at most maxinstructs / 19; tp of the last page.
static int lastpage = 6 * pagelines;
static int pagesfor(int lines) {
    int pages = (lines + pagelines - 1) / pagelines;
    if (pages < 7) pages = 7;
    return (pages - 1) * pagelines;
}

static void whitescreen() {
    pc::set_fill_color(15);
    pc::bar(0, 0, 639, 479);
}

// The print command as the notice names it: its program, cut to 24 characters.
static std::string printername() {
    std::string command = pc::print_command();
    if (command.size() > 24) command = command.substr(0, 21) + "...";
    return command;
}

// How the print ended, said in the printer notice's lines at (20, 110), (20, 130) and (20, 170)
// until a key comes; those lines are white again after it.
static void tellprint(int r) {
    const std::string command = printername();
    pc::set_text_style(pc::triplex_font, 2);
    pc::set_fill_color(15);
    pc::bar(20, 110, 620, 195);
    if (r == pc::print_done) {
        pc::set_color(0);
        pc::out_text_xy(20, 110, ("readme.doc was sent to " + command + ".").c_str());
    } else {
        const std::string why = r == pc::print_missing  ? command + " was not found."
                                : r == pc::print_failed ? command + " did not print the file."
                                : r == pc::print_stopped
                                    ? "stopped with Esc."
                                    : command + " took too long and was stopped.";
        pc::set_color(4);
        pc::out_text_xy(20, 110, "Unable to print:");
        pc::out_text_xy(20, 130, why.c_str());
    }
    pc::set_color(0);
    pc::out_text_xy(20, 170, "Hit any key.");
    pc::con_getch();
    pc::bar(20, 110, 620, 195);
}

// The most of the file that all the entries can take: 53 characters and a CR LF each.
static const int textbytes = maxinstructs * 55;

// One entry of at most 53 characters from the text at `at`. A line break right after the 53rd
// character is taken with it, so a line of exactly 53 characters fills one entry and leaves no
// empty entry behind; a longer line goes on in the next entry. A DOS line end (CR LF) counts as
// one line break, and any byte the font cannot show (tabs, control codes, bytes above 126) is
// kept as a blank, so a stray byte in the file never draws garbage. 0 at the end of the text.
static int readentry(const unsigned char* text, int len, int& at, char* s) {
    if (at >= len) return 0;
    int n = 0;
    while (at < len) {
        int c = text[at];
        int linebreak = c == '\n' ? 1 : c == '\r' && at + 1 < len && text[at + 1] == '\n' ? 2 : 0;
        if (linebreak) {
            at += linebreak;
            break;
        }
        if (n == 53) break;
        s[n++] = c >= 32 && c <= 126 ? char(c) : ' ';
        at++;
    }
    s[n] = 0;
    return 1;
}

int readinstructs() {
    std::memset(strings, 0, sizeof strings);
    // No more is read than the pager can show.
    static unsigned char text[textbytes];
    pc::file* f = pc::open_data_file("instruct.tex", sizeof text);
    if (!f) return -1;
    int len = int(std::fread(text, 1, sizeof text, f));
    std::fclose(f);
    int n = 0, at = 0;
    while (n < maxinstructs && readentry(text, len, at, strings[n])) n++;
    lastpage = pagesfor(n);
    return n;
}

int printmouseopt() {
    static const hitbox boxes[] = {
        {146, 249, 381, 424, pc::key::p}, // (P)rint file
        {371, 499, 381, 424, pc::key::v}, // (V)iew
    };
    return clickedbox(boxes, 2);
}

int instructmouse() {
    int x, y;
    if (!clickpoll(donothing, x, y)) return 0;
    if (x >= 10 && x <= 50 && y >= 441) return pc::key::left;
    if (x >= 590 && y >= 441) return pc::key::right;
    if (x >= 295 && x <= 334 && y >= 405 && y <= 435) return pc::key::home;
    return 0;
}

// The pager's wait for a key, a click or the end of the saver (1).
static int pagerinput() {
    // A click is one page: the button that made it has to come up before the next one counts,
    // or a click held for a few frames would run through all the pages.
    if (mouseon == 1) buttonup(donothing);
    scrsaver(0, donothing);
    int k = 0;
    while (k == 0) {
        if (scrsaver(1, donothing)) {
            k = 1;
        } else if (int r = pc::print_result(); r != pc::print_none) {
            // The print's end, said over a white page like the notice's; the page comes back.
            whitescreen();
            tellprint(r);
            scrsaver(0, donothing);
            k = 1;
        } else if (pc::key_waiting()) {
            k = pc::read_key();
            scrsaver(0, donothing);
        } else if (mouseon == 1) {
            k = instructmouse();
        }
    }
    hidecursor();
    return k;
}

void doinstructs() {
    if (readinstructs() < 0) return;
    tp = 0;
    int draw = 1;
    for (;;) {
        pc::set_color(0);
        if (draw) {
            whitescreen();
            for (int i = 0; i < pagelines; i++) pc::out_text_xy(45, 15 + 20 * i, strings[tp + i]);
            draw = 0;
        }
        pc::out_text_xy(120, 440, "Press or click left or right arrows");
        if (tp > 0) pc::put_image(10, 440, icons[16], pc::copy_put);
        if (tp < lastpage) pc::put_image(590, 440, icons[17], pc::copy_put);
        pc::put_image(295, 405, icons[18], pc::copy_put);

        int k = pagerinput();
        if (k == 1) draw = 1; // the saver or the print's news has left the screen cleared
        if (k == pc::key::home) k = pc::key::esc;
        if (k == pc::key::left && tp > 0) {
            tp -= pagelines;
            draw = 1;
        }
        if (k == pc::key::right && tp < lastpage) {
            tp += pagelines;
            draw = 1;
        }
        if (k == pc::key::esc || keychar(k) == 'Q') return;
    }
}

// The printer notice: "P" prints, Esc goes back without printing; nothing else counts. While the
// print runs, Esc stops it and any other key goes back to the game, which goes on meanwhile.
static void printnotice() {
    // Mended: the notice names the file and the print command that prints it ("with lp"), where
    // there is no LPT1 to print to.
    const std::string where = "readme.doc with " + printername() + ".";
    pc::out_text_xy(20, 30, "Please have printer turned on and online,");
    pc::out_text_xy(20, 50, "then press 'P' to start printing. Prints");
    pc::out_text_xy(20, 70, where.c_str());
    // A print that ended after the player left this notice is said on its next visit.
    if (int r = pc::print_result(); r != pc::print_none) tellprint(r);
    // A print still running is shown as it runs; none is started beside it.
    if (!pc::printing()) {
        int c;
        do c = pc::con_getch();
        while (c != 'P' && c != 'p' && c != 27);
        if (c == 27) return;
        // Mended: a print that fails says so on the screen, where it used to return as if
        // printed.
        if (pc::print_start("readme.doc") == pc::print_missing) {
            tellprint(pc::print_missing);
            return;
        }
    }
    // Mended: the game no longer stands still while the command prints: the notice says that
    // it prints, Esc stops it, and any other key leaves it printing and goes back to the game.
    // Its end is said here while the notice is shown, else at the next visit of the notice or
    // the pager.
    pc::out_text_xy(20, 110, "Printing...  Esc stops it; any other key");
    pc::out_text_xy(20, 130, "goes on with the game while it prints.");
    while (pc::printing())
        if (pc::key_waiting()) {
            if (pc::read_key() != pc::key::esc) return;
            pc::stop_print();
        }
    tellprint(pc::print_result());
}

void instructions() {
    pc::set_fill_color(0);
    pc::bar(50, 380, 575, 479);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::set_color(12);
    pc::out_text_xy(150, 380, "(P)rint file or (V)iew?");
    showcursor();
    int choice = 0;
    while (choice != 'P' && choice != 'V') {
        if (pc::key_waiting())
            choice = keychar(pc::read_key());
        else if (mouseon == 1)
            choice = keychar(printmouseopt());
    }
    hidecursor();

    whitescreen();
    pc::set_text_style(pc::triplex_font, 2);
    pc::set_color(0);
    if (choice == 'V')
        doinstructs();
    else
        printnotice();
}

// The questions of the table games: each asked on the title screen, answered by key or click.
#include "table/prompt.h"

#include <cstring>

#include "platform/pc.h"
#include "table/wait.h"

// Turns keys and clicks into one kind of answer, a character code. askchoice polls the keyboard
// first, then the caller's hit test, which can be built on clickedbox. hitbox_code reads the
// driver's reply from the shared out registers, so the press query must come just before it.
int hitbox_code(const hitbox* boxes, int n) {
    if ((out.x.ax & 1) == 0) return 0;
    int x = out.x.cx, y = out.x.dx;
    for (int i = 0; i < n; i++)
        if (x >= boxes[i].x1 && x <= boxes[i].x2 && y >= boxes[i].y1 && y <= boxes[i].y2)
            return boxes[i].code;
    return 0;
}

int clickedbox(const hitbox* boxes, int n) {
    mousepress();
    return hitbox_code(boxes, n);
}

void highlight(int color, int x, int y, const char* entry) {
    pc::set_text_style(pc::sansserif_font, 4);
    pc::set_color(color);
    pc::out_text_xy(x, y, entry);
}

void askon(int color, int blankleft, int qx, const char* question) {
    pc::set_text_style(pc::sansserif_font, 4);
    pc::set_color(color);
    pc::set_fill_color(0);
    pc::bar(blankleft, 380, 600, 479);
    pc::out_text_xy(qx, 380, question);
}

int askchoice(const char* choices, int (*hittest)()) {
    int c = 0;
    // Zero is tested first because strchr would match it to the string's terminator and accept no
    // input as a choice.
    while (c == 0 || std::strchr(choices, c) == nullptr) {
        c = 0;
        if (pc::key_waiting())
            c = keychar(pc::read_key());
        else if (mouseon == 1)
            c = keychar(hittest());
    }
    hidecursor();
    return c;
}

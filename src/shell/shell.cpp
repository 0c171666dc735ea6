// The program shell: the start-up in its fixed order, the title screen and its main menu, the
// end-of-game prompt and the exit screen.
#include "shell/shell.h"

#include "games/blackjack/blackjack.h"
#include "games/crazy8s/crazy8s.h"
#include "games/matching/matching.h"
#include "games/pickup52/pickup52.h"
#include "games/solitaire/solitaire.h"
#include "games/thirtyone/thirtyone.h"
#include "instructions/instructions.h"
#include "opening/opening.h"
#include "options/options.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "scores/scores.h"
#include "settings/settings.h"
#include "sound/sound.h"
#include "table/table.h"

// The music flag of the end-of-game prompt: 0 while its piece is still to be stepped.
static unsigned firsttime;

void mainintro() {
    // The background is set before the clear, so the screen is black even when the screen
    // before left another background colour.
    pc::set_bk_color(0);
    pc::clear_device();
    pc::set_color(14);
    pc::set_text_style(pc::triplex_font, 4);
    pc::out_text_xy(30, 32, "Kettlewick");
    pc::set_color(2);
    pc::set_text_style(pc::triplex_font, 9);
    pc::out_text_xy(40, 50, "CARD GAMES");
    // The "c" is the twelfth character, in the cell that the circle below rings.
    pc::set_color(15);
    pc::set_text_style(pc::bitmap_font, 0);
    pc::out_text_xy(40, 150, "Copyright  c 2026 Kettlewick Software.  All rights reserved.");
    pc::circle(131, 154, 5);
    pc::set_color(12);
    pc::set_text_style(pc::sansserif_font, 4);
    pc::out_text_xy(10, 180, "Press  'I' for instructions or");
    pc::out_text_xy(110, 380, "'Q' to quit,  'O' for options");
    pc::out_text_xy(150, 430, "or 'S' for scoreboards");
    pc::set_color(15);
    pc::out_text_xy(10, 230, "1) 52 Pickup");
    pc::out_text_xy(10, 280, "2) Crazy8s");
    pc::out_text_xy(220, 230, "3) 31");
    pc::out_text_xy(220, 280, "4) Matching");
    pc::out_text_xy(220, 310, "   Game");
    pc::out_text_xy(430, 230, "5) Solitaire");
    pc::out_text_xy(430, 280, "6) Blackjack");
    centercursor();
}

int titlemouse() {
    // Boxes with exclusive bounds, and the key each one stands for.
    static const struct {
        int x1, x2, y1, y2, key;
    } boxes[] = {
        {300, 590, 380, 422, pc::key::o},     // 'O' for options
        {120, 270, 380, 422, pc::key::q},     // 'Q' to quit
        {9, 600, 178, 225, pc::key::i},       // the line about 'I'
        {150, 580, 430, 479, pc::key::s},     // or 'S' for scoreboards
        {10, 200, 230, 275, pc::key::one},    // 1) 52 Pickup
        {10, 200, 280, 325, pc::key::two},    // 2) Crazy8s
        {220, 410, 230, 275, pc::key::three}, // 3) 31
        {220, 410, 280, 355, pc::key::four},  // 4) Matching Game
        {430, 639, 230, 275, pc::key::five},  // 5) Solitaire
        {430, 639, 280, 325, pc::key::six},   // 6) Blackjack
    };
    int x, y;
    if (!clickpoll(mainintro, x, y)) return 0;
    for (const auto& b : boxes)
        if (x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2) return b.key;
    return 0;
}

int YorN(int which) {
    int answer = 0;
    firsttime = 0;
    pc::set_color(0);
    pc::set_text_style(pc::triplex_font, 5);
    if (which == 1) {
        pc::out_text_xy(195, 300, "(Y)es or (N)o");
        while (answer != 'Y' && answer != 'N') {
            answer = 0;
            if (pc::key_waiting()) answer = keychar(pc::read_key());
            if (mouseon == 1) {
                mouseshow();
                if (mousepress()) {
                    int x = out.x.cx, y = out.x.dx;
                    if (x > 194 && x < 300 && y > 300 && y < 350) answer = 'Y';
                    if (x > 375 && x < 450 && y > 300 && y < 350) answer = 'N';
                }
            }
            firsttime = tunes(data[13]);
        }
    } else {
        pc::out_text_xy(270, 300, "(Click)");
        showcursor();
        firsttime = wait4click(firsttime, data[13], donothing, 0);
        answer = 'N';
    }
    hidecursor();
    firsttime = 0;
    tunes(0);
    return answer;
}

void mainouttro() {
    pc::clear_device();
    screencolor = 0;
    pc::set_color(14);
    pc::set_text_style(pc::sansserif_font, 3);
    pc::out_text_xy(50, 50, "THANK YOU FOR PLAYING");
    pc::out_text_xy(50, 110, "KETTLEWICK CARD GAMES");
    pc::out_text_xy(50, 150, "Written and drawn by");
    pc::out_text_xy(200, 175, "Kettlewick Software");
    pc::out_text_xy(200, 200, "Music from the great composers");
    pc::out_text_xy(200, 225, "Deal again soon!");
    wait4click(1, 0, donothing, 0);
}

// A complete game, again and again while the player answers "Y". What the game leaves in
// player and score carries into the next round.
static void replay(void (*game)()) {
    int play = 'Y';
    while (play == 'Y') {
        tunes(0);
        game();
        play = YorN(1);
        if (mouseon == 0) releasebuf();
    }
}

// The menu's choices, run as the title screen leaves them; every choice that runs something
// ends with the title screen drawn again.
static void runchoice(int where) {
    switch (where) {
    case '1':
        hidecursor();
        // A series asks for the number of players first: Crazy Eights leaves the cards still
        // owed in player, which 52 Pickup would take for one or two players.
        player = 0;
        replay(pickup52);
        player = 0;
        mainintro();
        break;
    case '2':
        hidecursor();
        replay(crazy8s);
        mainintro();
        break;
    case '3':
        hidecursor();
        for (int i = 0; i < 4; i++) score[i] = 0;
        tunes(0);
        t31();
        YorN(2);
        mainintro();
        break;
    case '4':
        hidecursor();
        player = 0;
        tunes(0);
        matchgame();
        YorN(2);
        player = 0;
        mainintro();
        break;
    case '5':
        hidecursor();
        for (int i = 0; i < 4; i++) score[i] = 0;
        player = 0;
        // Deal after deal in the mode first chosen; betting winnings carry from deal to deal.
        replay(solitare);
        if (player == 2 || player == 3) score[1] = 0;
        player = 0;
        mainintro();
        break;
    case '6':
        hidecursor();
        tunes(0);
        player = 0;
        blackjack();
        YorN(2);
        player = 0;
        mainintro();
        break;
    case 'S':
        hidecursor();
        tunes(0);
        boardhandle();
        mainintro();
        break;
    case 'I':
        hidecursor();
        tunes(0);
        instructions();
        mainintro();
        break;
    case 'O':
        hidecursor();
        tunes(0);
        optinterface();
        loadcrds();
        mainintro();
        break;
    default:
        break;
    }
}

int kwmain() {
    const redrawfcn fcn = mainintro;
    pc::con_clear();
    fillarray();
    mouse();
    if (pc::current_drive() < 2) install();
    pc::con_print("Loading data.  One moment please...");
    if (pc::register_resource(pc::display_driver) < 0) pc::exit(1);
    if (pc::register_resource(pc::triplex_font_resource) < 0) pc::exit(1);
    if (pc::register_resource(pc::sansserif_font_resource) < 0) pc::exit(1);
    getlowhighs();
    pc::open_graphics();
    loadicons(0);
    pc::seed_random((unsigned)pc::seconds());
    opening();
    loadicons(1);
    loadcrds();
    mainintro();
    scrsaver(0, fcn);

    int where;
    do {
        where = 0;
        int x = screencolor;
        while (where == 0) {
            // The title waits on black; the idle ring takes its colour from the table colour.
            screencolor = 0;
            scrsaver(1, fcn);
            tunes(data[6]);
            if (pc::key_waiting()) {
                where = pc::read_key();
                scrsaver(0, fcn);
            } else if (mouseon == 1) {
                where = titlemouse();
            }
        }
        screencolor = x;
        if (where == pc::key::esc) where = pc::key::q;
        where = keychar(where);
        runchoice(where);
        scrsaver(0, fcn);
        showcursor();
    } while (where != 'Q');

    tunes(0);
    hidecursor();
    mainouttro();
    pc::close_graphics();
    return 0;
}

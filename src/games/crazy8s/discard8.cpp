// Crazy Eights: the player's discard, the pick-up demand of twos and the Queen of spades, the
// suit chooser after an eight, and the computer's whole turn.

#include "games/crazy8s/crazy8s.h"
#include "platform/pc.h"
#include "saver/idle.h"
#include "settings/settings.h"
#include "table/table.h"

using crazy8::firsttime;

void demand8() {
    const cardrec& t = cards[pile[top]];
    if (t.number != 2)
        pan = 0;
    else if (pan == 5)
        pan = 2; // a two on the Queen of spades starts a new run
    else
        pan = pan + 2;
    if (pan == 10) pan = 0;
    if (t.number == queen && t.suit == spades) pan = 5;
}

void putdiscard8(int card) {
    count = count + 1;
    top = top + 1;
    for (int i = count; i > top; i--) {
        pile[i] = pile[i - 1];
        music8();
    }
    pile[top] = card;
}

void disgard8() {
    int p = pointerplace;
    int c = place[p].cardnum;
    const cardrec& t = cards[pile[top]];
    const cardrec& k = cards[c];
    if (k.suit != suit && k.number != t.number && k.number != 8) return;
    if (k.number == t.number) suit = k.suit;
    if (p <= 8) {
        drawempty2(place[p].xposit, place[p].yposit);
    } else {
        pc::set_fill_color(screencolor);
        pc::bar(place[p].xposit, place[p].yposit, place[p].xposit + 65, place[p].yposit + 90);
    }
    place[p].quality = 0;
    putdiscard8(c);
    demand8();
    showdiscard8(c);
    music8();
    // The clear reached the cards above in the column: the one just above by its lower half, the
    // one two rows up by its bottom edge. Draw them again, top row first.
    for (int q = (p - 1) % 8 + 1; q < p; q += 8) drawplace8(q);
    recover8();
    // The click that played the card must not count again as a click on the next screen.
    buttonup(music8);
    if (k.number == 8) changesuit8();
    place[p].cardnum = 0;
    if (k.number != jack && playerwins8() == 1) {
        say8(10, "HIT SPACE BAR OR CLICK FOR COMPUTER TO GO");
        firsttime = wait4click(firsttime, data[9], drawcrazy, 1);
    }
    clearmessage8(639);
    if (k.number != jack && playerwins8() == 1) compgo8();
    player = playerwins8() == 1 ? pan : 0;
}

void changesuit8() {
    say8(60, "INDICATE NEW SUIT");
    suitbox8(1);
    showcursor();
    int choice = 0;
    // Decided: the choice waits for the player like every other wait of the game, with the idle
    // watch; the saver's redraw brings the chooser back.
    scrsaver(0, drawcrazy);
    while (choice != 'C' && choice != 'D' && choice != 'H' && choice != 'S') {
        if (scrsaver(1, drawcrazy) == 1) showcursor();
        if (pc::key_waiting()) {
            choice = keychar(pc::read_key());
            scrsaver(0, drawcrazy);
        } else if (mouseon == 1) {
            if (mousepress()) scrsaver(0, drawcrazy);
            int x = out.x.cx, y = out.x.dx;
            if (x > 60 && x < 200 && y > 120 && y < 165) {
                choice = 'C';
                if (x > 93) choice = 'D';
                if (x > 132) choice = 'H';
                if (x > 169) choice = 'S';
            }
        }
        music8();
    }
    mousehide();
    clearmessage8(600);
    suitbox8(0);
    if (choice == 'C')
        suit = clubs;
    else if (choice == 'D')
        suit = diamonds;
    else if (choice == 'H')
        suit = hearts;
    else
        suit = spades;
    suitmark8();
}

// The computer names the suit it holds most of; ties go to clubs, then diamonds, hearts, spades.
static int bestsuit8(int n) {
    int c = 0, d = 0, h = 0, s = 0;
    for (int i = 1; i <= n; i++) {
        int st = cards[hand[i]].suit;
        if (st == 1)
            c++;
        else if (st == 2)
            d++;
        else if (st == 3)
            h++;
        else if (st == 4)
            s++;
    }
    int best = 1, most = c;
    if (d > most) best = 2, most = d;
    if (h > most) best = 3, most = h;
    if (s > most) best = 4, most = s;
    return best;
}

// The computer's choice of card, by the first rule that yields one; 0 when nothing fits.
static int choose8(int n) {
    const cardrec& t = cards[pile[top]];
    if (t.number == 2) {
        for (int i = 1; i <= n; i++)
            if (cards[hand[i]].number == 2) {
                suit = cards[hand[i]].suit;
                return hand[i];
            }
    }
    for (int i = 1; i <= n; i++)
        if (cards[hand[i]].suit == suit && cards[hand[i]].number != 8) return hand[i];
    for (int i = 1; i <= n; i++)
        if (cards[hand[i]].number == t.number && cards[hand[i]].number != 8) {
            suit = cards[hand[i]].suit;
            return hand[i];
        }
    music8();
    for (int i = 1; i <= n; i++)
        if (cards[hand[i]].number == 8) {
            suit = bestsuit8(n);
            return hand[i];
        }
    return 0;
}

void compgo8() {
    int pan2 = pan;
    for (;;) {
        music8();
        int n = 0;
        while (hand[n + 1] != 0) n++;
        for (int i = 0; i < pan2; i++) {
            if (stockready8() == 0) break;
            n = n + 1;
            hand[n] = pile[top + 1];
            say8(10, "COMPUTER TAKES FROM DECK");
            drawhand();
            takestock8();
            if (count == top) {
                drawempty2(245, 108);
                flipdeck();
            }
        }
        int disg = choose8(n);
        if (disg == 0) {
            pan2 = 1;
            if (count == 1) break; // nothing to draw and nothing to play
        } else {
            clearmessage8(600);
            putdiscard8(disg);
            int i = 1;
            while (hand[i] != disg) i++;
            for (; i < n; i++) hand[i] = hand[i + 1];
            hand[n] = 0;
            drawhand();
            showdiscard8(disg);
            if (cards[disg].number == 8) {
                // The eight lies on the pile; its suit is named once the player has seen it.
                say8(10, "HIT SPACE BAR OR CLICK FOR COMPUTER'S SUIT");
                firsttime = wait4click(firsttime, data[9], drawcrazy, 1);
                clearmessage8(639);
                suitmark8();
            }
            if (cards[disg].number != jack) break;
            // The extra pass a Jack gives is a fresh start: the cards owed were taken already.
            pan2 = 0;
        }
        if (hand[1] == 0) break;
    }
    demand8();
    scrsaver(0, drawcrazy);
}

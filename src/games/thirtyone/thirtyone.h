// Thirty-one, one player against the computer: the deal and the table, the rules of a turn and
// of a round's end, the computer player, and the screen with its input.
#pragma once

// The deal and the table.
void t31();
void begin31();
void deal31();
void draw31(int pos);
void draw4opts(int z);

// The rules (no drawing). Side 1 is the player (hand places 4 to 6, the drawn card in place 7),
// side 2 the computer (places 1 to 3, its drawn card in place 8). score[0] holds the computer's
// lives, score[1] the player's, score[2] the player's score for the board: the sum of the
// player's totals at the ends of the rounds.
int total31(const int c[], int n); // the best sum of the cards of one suit
int handof31(int side);            // the total of a side's three hand cards
int drawnplace31(int side);        // 7 or 8
int firstplace31(int side);        // 4 or 1
void startround31();               // the state of a fresh deal: no knock, no turns, nothing shown
// Plays a round on the dealt table from side `first`; turn(side) plays one turn and returns 0
// when it laid a card, 1 when it knocked, -1 to stop the game. 0 when the game was stopped.
int playround31(int first, int (*turn)(int side));
// Counts the round's end: the lives lost (index 1 player, 2 computer) come off score[1] and
// score[0], and the player's total goes onto score[2].
void endround31(int lost[3]);
// The score of a game the player won: what the player's hand counted at every round's end
// (score[2]) and 35 for each life kept (score[1]). A win that keeps all three lives makes 105 or
// more whatever the hands, past every entry of a fresh board (100); a lost game goes on no board.
int wonscore31();
// The game's end in the statistics: won (the computer's lives all lost) with its score for the
// board, or lost (the player's lives lost, or the game quit).
void count31(int won);
int takecard31(int side, int from); // from 9 (the stock) or 10 (the discard) into the drawn place
int laycard31(int side, int p);     // lays place p's card on the discard; the drawn card fills p
int knock31(int side);              // 1 when the knock stands (nobody has knocked yet)
int roundover31(int side);          // after side's turn: 1 when the round has ended
int stockempty31();
void turnover31(); // the discards under the top card, shuffled, become the stock
// Lives each side loses for the totals (index 1 player, 2 computer) and the knocker (0, 1, 2).
void roundlosses31(const int total[3], int knocker, int lost[3]);

// What a side may see when it plays: never the other side's hidden cards or the stock's order.
struct view31 {
    int mine[4];   // its three cards; [3] the drawn card, 0 before it draws
    int discard;   // the discard's top card, 0 for none
    bool seen[53]; // cards whose place it knows: its own, the discard pile, the other's
                   // cards it saw taken from the discard
    int mylives, theirlives;
    int turns;   // turns taken in this round by both sides
    int knocked; // 1 when the other side has knocked: this is its last turn
};
view31 viewof31(int side);
int knockline31(int mylives, int turns); // the total it knocks at
int compdraw31(const view31& v);         // 0 knock, 9 the stock, 10 the discard
int complay31(const view31& v);          // which of mine[0..3] to lay
int compturn31(int side);                // one whole turn of the computer: what compdraw31 chose

// The screen and the play.
void play31();
void drawtable31(); // the full redraw: the table as the player last saw it

// Thirty-one's own state.
namespace thirtyone {
extern unsigned firsttime; // the music flag: 0 while the game's piece is still to be stepped
extern int knocker;        // 0 nobody, 1 the player, 2 the computer
extern int turns;          // turns taken this round
extern int shown[53];      // the side that took the card from the discard and still holds it
} // namespace thirtyone

// The player's settings: the 14-element record, the table colour derived from it, and the
// settings file.
#pragma once

// The 14 settings, in the order of the settings file (the default in brackets):
//   data[0]  the large card back, 1-6 (2)     data[6]   piece for the opening and title (1)
//   data[1]  the small card back, 1-6 (5)     data[7]   piece for Solitaire (2)
//   data[2]  the screen colour, 1-8 (3 green) data[8]   piece for the Matching Game (3)
//   data[3]  music on 1 / off 0 (1)           data[9]   piece for Crazy Eights (4)
//   data[4]  sound on 1 / off 0 (1)           data[10]  piece for Thirty-one (5)
//   data[5]  mouse on 1 / off 0 (1)           data[11]  piece for 52 Pickup (6)
//                                             data[12]  piece for Blackjack (7)
//                                             data[13]  piece for the game end (8)
// A piece is one of the eight excerpts, 1-8, in the order the options' second page lists them.
extern int data[14];
extern int screencolor;

// The full redraw of a waiting screen, handed to the idle watch and the end-of-game screens so
// that the screen comes back as it was after the saver.
typedef void (*redrawfcn)();

void fillarray();
void savechanges();
// screencolor for colour choice 1-8; other values leave it as it is.
void setscreencolor(int choice);

// The Matching Game: the deal, the table and its play.
#pragma once

// `disgard` holds the number of players.
void matchgame();
void matchbegin();
int mgoptmouse();
void drawmatch();

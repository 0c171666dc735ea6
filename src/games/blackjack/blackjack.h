// Blackjack: the betting table and its play.
#pragma once

// `player` holds the number of players.
void blackjack();
void BJbegin();
void BJmoney();
int bjmouseopts();
void drawbj();

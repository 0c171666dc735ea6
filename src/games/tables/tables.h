// Solitaire, the Matching Game, Thirty-one and Blackjack, up to their dealt tables.
#pragma once

void solitare();
void matchgame();
void t31();
void blackjack();

// Thirty-one: the deal, the table and its play.
#pragma once

void t31();
void begin31();
void deal31();
void draw31(int pos);
void draw4opts(int z);

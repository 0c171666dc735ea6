// The program shell: start-up, the title screen and main menu, the end-of-game prompt, the exit
// screen, and the installer.
#pragma once

int kwmain(); // the start-up and the main menu; returns when the player quits
void mainintro();
int titlemouse();
int YorN(int which);
void mainouttro();
void install();

// The instructions: print the documentation or page through the instructions text.
#pragma once

// The instructions text as read at the latest opening of the pager: at most 53 characters an
// entry, each a line of a page; tp is the first line of the page shown (0, 19, 38 ...).
const int maxinstructs = 20 * 19;
extern char strings[maxinstructs][55];
extern int tp;

void instructions();
void doinstructs();
int instructmouse(); // the pager's click: Left, Right, Home key code or 0
int printmouseopt(); // the prompt's click: the P or V key code or 0
// Fills strings afresh from "instruct.tex": the number of entries read, -1 without the file.
int readinstructs();

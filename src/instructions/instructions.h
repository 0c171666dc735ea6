// The instructions: print the documentation or page through the instructions text.
#pragma once

void instructions();

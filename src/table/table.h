// The card-table kit as the games see it.
#pragma once
#include "table/deck.h"
#include "table/draw.h"
#include "table/endgame.h"
#include "table/wait.h"

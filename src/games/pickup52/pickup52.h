// 52 Pickup for one or two players.
#pragma once

void pickup52();
void drawpickup();

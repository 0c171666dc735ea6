// The two options pages.
#pragma once

void optinterface();

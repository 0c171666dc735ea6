// The empty card table every game's full redraw starts from.
#include "platform/pc.h"
#include "settings/settings.h"
#include "table/draw.h"

void cleartable() {
    pc::clear_device();
    pc::set_fill_color(screencolor);
    pc::bar(0, 0, 639, 479);
}

// The art generator's pictures, image by image in the order the image data files hold them.
#pragma once
#include <vector>

#include "canvas.h"
#include "pixmap.h"

namespace art {

// "source0.dat": six backs of the large card (66 x 91), then the same six of the small card
// (51 x 71).
std::vector<Canvas> card_backs(const MapFile& suits);
// "source1.dat": suit symbols, large, small and tiny pips (clubs, diamonds, hearts, spades),
// left arrow, right arrow, exit icon.
std::vector<Canvas> icon_images(const MapFile& suits);
// "source2.dat": Kings, Queens and Jacks of the large card, then of the small card.
std::vector<Canvas> face_pictures(const MapFile& faces, const MapFile& suits);
// "source3.dat": the opening's picture, shown at (235, 170) inside the circle of radius 100
// around (320, 245), while the opening's own palette is set.
Canvas opening_picture(const MapFile& suits);
// "source5.dat" (figure 0) and "source6.dat" (figure 1): four frames walking right, then the
// same four walking left.
std::vector<Canvas> walker_frames(int figure, const MapFile& suits);

} // namespace art

// The whole-pixel scales at which a backend shows the game's picture: every
// frame pixel becomes scale x scale screen pixels, never a fraction of one.
#pragma once

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace platform {

// The height of the menu bar a backend draws itself, at scale 1; it grows with the
// scale. The same everywhere, so that every backend opens at the same scale on a screen.
constexpr int MenuBarHeight = 22;

// The largest whole scale at which a picture of pictureWidth x pictureHeight fits
// in an area; 1 when even that does not fit (the picture is then clipped).
constexpr int fittingScale(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
    return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

// The scale a window opens at when none is asked for: the largest at which the
// window, whose client area (menu bar included) is windowWidth x windowHeight at
// scale 1, takes at most two thirds of the screen's height and fits its width.
constexpr int openingScale(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    const int twoThirds = static_cast<int>(static_cast<long long>(std::max(screenHeight, 0)) * 2 / 3);
    return std::min(MaxScale, fittingScale(screenWidth, twoThirds, windowWidth, windowHeight));
}

// The scale asked for, unless the window (windowWidth x windowHeight at scale 1)
// would then not fit the screen's free area of areaWidth x areaHeight: then the
// largest that does, and a line of debug text that says so.
inline int scaleThatFits(int asked, int areaWidth, int areaHeight, int windowWidth, int windowHeight) {
    const int fits = fittingScale(areaWidth, areaHeight, windowWidth, windowHeight);
    if (asked <= fits) return asked;
    const std::string line = "FROSTO_SCALE=" + std::to_string(asked) + " does not fit the " +
                             std::to_string(areaWidth) + " x " + std::to_string(areaHeight) +
                             " screen: the game opens at scale " + std::to_string(fits);
    debugText(line.c_str());
    return fits;
}

}  // namespace platform

// Pictures for people to judge the art by: a contact sheet of every picture,
// and the opening picture of the game as the player first sees it.
#pragma once

#include "tools/asset_generator/asset_set.h"
#include "tools/asset_generator/font.h"
#include "tools/asset_generator/png_writer.h"

namespace assets {

// Every picture through the palette, enlarged 3 times, each with its number;
// transparent pixels show as a checkerboard.
RgbImage contactSheet(const AssetSet& assets, const Font& labelFont);

// The game's first frame: the background, the pills and dots at their places,
// the penguin at its start, score 0, level 1, three lives and "GAME OVER",
// enlarged `scale` times.
RgbImage openingPicture(const AssetSet& assets, int scale);

}  // namespace assets

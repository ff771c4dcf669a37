// The banners written in the game's fonts: "GAME OVER" and the nine course banners.
#pragma once

#include "tools/asset_generator/art_context.h"

namespace assets {

void drawBanners(const ArtContext& art, PictureSet& pictures);

}  // namespace assets

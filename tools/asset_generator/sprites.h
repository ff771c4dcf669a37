// The small pictures drawn from pixel grids: the penguin, the butterfly, the
// dot, the badge and the digits.
#pragma once

#include "tools/asset_generator/art_context.h"

namespace assets {

void drawSprites(const ArtContext& art, PictureSet& pictures);

}  // namespace assets

// The palette bitmap, BITMAP 139, as a bitmap resource is kept: no file header,
// the 40-byte header, the colour table of 236 entries, one pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_generator/palette.h"

namespace assets {

std::vector<std::uint8_t> paletteBitmap(const Palette& palette);

}  // namespace assets

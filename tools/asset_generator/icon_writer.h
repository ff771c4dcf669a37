// The application icon of the Windows program: the penguin sprite on a clear
// background, whole-pixel scaled, as an .ico file with 32, 48 and 96 pixel images.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_generator/palette.h"
#include "tools/asset_generator/picture.h"

namespace assets {

std::vector<std::uint8_t> applicationIcon(const Picture& sprite, const Palette& palette);

}  // namespace assets

// The resource form of the game's run-length picture format: "qvk/rle", width
// and height big-endian, then records that are either one literal index or
// 0xFF, index, count.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_generator/picture.h"

namespace assets {

// Stretches of 4 to 255 equal pixels become one run; longer ones become runs
// of 255 and a last run of the rest, never a rest shorter than 4; shorter
// stretches stay literal. Index 255 would read as a run marker, so a picture
// that uses it is refused with std::invalid_argument.
std::vector<std::uint8_t> encodeRle(const Picture& picture);

}  // namespace assets

// The palette indices the playfield's maze is painted with. The resource test
// reads the picture by these same numbers to check walls against corridors.
#pragma once

#include <cstdint>

namespace assets {

constexpr std::uint8_t FloorIndex = 0;  // the corridors: (249, 249, 250)
constexpr int FirstWallIndex = 16;      // the walls use the palette's "wall" ramp, 16 to 31
constexpr int LastWallIndex = 31;

constexpr bool isWallIndex(std::uint8_t index) {
    return index >= FirstWallIndex && index <= LastWallIndex;
}

}  // namespace assets

// Plays a sound recipe into 8 kHz, 8-bit unsigned samples.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_generator/sound_recipe.h"

namespace assets {

// Harmonics at or above the Nyquist frequency are left out, so nothing aliases;
// the loudest sample stays within the recipe's volume, far from clipping.
std::vector<std::uint8_t> synthesise(const SoundRecipe& recipe);

}  // namespace assets

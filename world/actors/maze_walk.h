// What the penguin and the butterflies do alike after a step: wrap through the
// side tunnels and show the sprite of their direction.
#pragma once

#include <array>

#include "graphics/image.h"
#include "world/entity.h"
#include "world/geometry.h"

// Sprites by direction: [0] up, [1] right, [2] down, [3] left.
using DirectionSprites = std::array<Image*, 4>;

void wrapThroughTunnels(Entity& walker, const Step& direction);
// Leaves sprite and box alone while the direction is (0, 0).
void faceDirection(Entity& walker, const DirectionSprites& sprites, const Step& direction);

// Playfield coordinates: 32-bit floats, x to the right, y downward, z always 0.
#pragma once

#include <cstdint>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A step per tick on the playfield's two axes.
struct Step {
    float dx = 0.0f;
    float dy = 0.0f;
};

struct CollisionBox {
    float minX = 0.0f;
    float minY = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float maxZ = 0.0f;
};

// Floats become pixels by truncation toward zero everywhere in the game (-0.5 is pixel 0).
inline std::int32_t truncateToPixel(float v) {
    return static_cast<std::int32_t>(v);
}

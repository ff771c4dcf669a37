// The root of everything on the playfield. Objects are never deleted directly:
// they are marked dead and the last object list that holds them deletes them.
#pragma once

#include <cstdint>

class GameObject {
public:
    GameObject() = default;
    virtual ~GameObject() = default;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    bool dead = false;
    std::int32_t listCount = 0;  // how many object lists hold the object
};

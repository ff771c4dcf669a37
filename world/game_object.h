// The root of everything on the playfield. Objects are never deleted directly:
// they are marked dead and the last object list that holds them deletes them.
#pragma once

#include <cstdint>

// Whether an object is done for. Every death in the run is counted, so that an
// object list can tell that none has happened since it last looked.
class DeathMark {
public:
    DeathMark& operator=(bool dead) {
        if (dead && !dead_) ++deaths;
        dead_ = dead;
        return *this;
    }
    operator bool() const { return dead_; }  // read as the flag it stands for
    static std::uint64_t deathsSoFar() { return deaths; }

private:
    bool dead_ = false;
    static inline std::uint64_t deaths = 0;
};

class GameObject {
public:
    GameObject() = default;
    virtual ~GameObject() = default;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    DeathMark dead;
    std::int32_t listCount = 0;  // how many object lists hold the object
};

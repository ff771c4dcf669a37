// The penguin: steered by the keyboard along the corridors, one pixel per tick,
// remembering the last direction asked for; powered for 400 ticks by a pill.
#pragma once

#include <cstdint>

#include "world/actor.h"
#include "world/actors/maze_walk.h"
#include "world/geometry.h"

class Maze;

class Player : public Actor {
public:
    static constexpr std::int32_t PowerDuration = 400;

    Player(const DirectionSprites& directionSprites, FrameSurface* frame);

    void update() override;
    // Back to the start, standing, facing right, power mode off.
    void reset();
    void powerUp();

    bool powered = false;
    Maze* maze = nullptr;
    float speed = 1.0f;
    std::int32_t powerTicks = 0;
    Step direction;
    Step wish;  // the last direction asked for, kept while no key is held
    DirectionSprites sprites;

private:
    void move();
};

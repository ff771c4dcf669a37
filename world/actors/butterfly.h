// The enemies: each waits unseen in the middle of the maze, then roams the
// corridors, chasing the penguin when lined up with it and fleeing it while it
// is powered.
#pragma once

#include <cstdint>

#include "world/actor.h"
#include "world/actors/maze_walk.h"
#include "world/geometry.h"
#include "world/resyncable_clock.h"

class Maze;

class Butterfly : public Actor {
public:
    static constexpr std::int32_t WaitTicks = 200;
    static constexpr std::int32_t TurnTicks = 20;
    static constexpr std::int32_t Points = 100;

    Butterfly(const DirectionSprites& directionSprites, FrameSurface* frame);

    void update() override;
    void reset();
    void chooseWander();

    Maze* maze = nullptr;
    ResyncableClock* clock = nullptr;  // the game's, resynced after the death sound; may be null
    std::int32_t turnTimer = 0;
    std::int32_t waitTimer = 0;
    Step direction;  // already scaled by the speed it was set with
    Step wander;     // the preferred direction, a unit step
    DirectionSprites sprites;

private:
    bool isFree(float x, float y) const;
    void touchPenguin();
    // Sets `direction` by the first movement rule that holds; false when none does.
    bool steer();
};

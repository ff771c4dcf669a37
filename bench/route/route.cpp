/*
 * Feeds a fixture's key runs to a fresh World, tick by tick, and returns the replay that World
 * recorded.
 */
#include "bench/route/route.h"

#include "app/game_state.h"
#include "platform/headless/headless.h"
#include "tests/held_keys.h"
#include "tests/replay_fixture.h"
#include "world/world.h"

Replay routeReplay() {
    FixtureGame route;
    if (!readFixture(fixturePath("greedy"), route)) return {};
    headless::reset();
    resetGameState();
    World world;
    if (!world.assembled) return {};
    world.useSeed(route.seed);
    frameSurface->initialise();
    for (const FixtureRun& run : route.runs) {
        holdKeys(run.keys);
        // Once the game is over, the remaining runs tick nothing, so the replay can be shorter
        // than the fixture.
        for (int i = 0; i < run.ticks && !world.gameOver; ++i) world.tick();
    }
    headless::releaseAllKeys();
    return world.replay;
}

// Writes the replay of the route the figures play: the greedy game of the test
// fixtures, which eats its way through two levels and is still alive two minutes
// in (6,040 ticks), so that "playing" measures a penguin that moves, eats and is
// chased, never one pressed against a wall or caught. Prints the seconds it plays.
// Usage: bench_route_replay ROUTE.frrp
#include <cstdio>
#include <fstream>

#include "app/game_state.h"
#include "platform/headless/headless.h"
#include "tests/held_keys.h"
#include "tests/replay_fixture.h"
#include "world/replay.h"
#include "world/world.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROUTE.frrp\n", argv[0]);
        return 2;
    }
    FixtureGame route;
    if (!readFixture(fixturePath("greedy"), route)) {
        std::fprintf(stderr, "cannot read %s\n", fixturePath("greedy").c_str());
        return 1;
    }
    headless::reset();
    resetGameState();
    World world;
    if (!world.assembled) return 1;
    world.useSeed(route.seed);
    frameSurface->initialise();
    for (const FixtureRun& run : route.runs) {
        holdKeys(run.keys);
        for (int i = 0; i < run.ticks && !world.gameOver; ++i) world.tick();
    }
    const std::vector<std::uint8_t> bytes = packReplay(world.replay);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%u\n", world.replay.tickCount / 50);
    return 0;
}

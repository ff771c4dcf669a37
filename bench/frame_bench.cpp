// One frame of the game: two ticks and the picture composed into the frame surface,
// at level 1 and level 50, and how the cost grows with the number of butterflies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/object_list.h"
#include "world/random_generator.h"
#include "world/world.h"

namespace {

// A game at `level` with every butterfly out and roaming. The penguin waits in the
// side panel, where no butterfly reaches, so the game runs on unchanged for as long
// as the benchmark wants.
std::unique_ptr<World> roamingGame(int level) {
    headless::reset();
    auto world = std::make_unique<World>();
    seedRandom(1998);
    frameSurface->initialise();
    levelDisplay->set(level);
    world->buildLevel();
    player->setPosition(400.0f, 250.0f, 0.0f);
    for (int tick = 0; tick < level + 1 + 250; ++tick) world->tick();
    return world;
}

void frame(benchmark::State& state, bool present) {
    const int level = static_cast<int>(state.range(0));
    auto world = roamingGame(level);
    for (auto _ : state) {
        world->tick();
        world->tick();
        if (present) {
            world->render(nullptr);
        } else {
            world->compose();
        }
        benchmark::DoNotOptimize(frameSurface->pixels);
    }
    state.counters["butterflies"] = butterflies.count();
}

// Two ticks and the picture composed into the frame surface.
void BM_Frame(benchmark::State& state) {
    frame(state, false);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same, shown through the headless backend, which also copies and checksums the frame.
void BM_FramePresented(benchmark::State& state) {
    frame(state, true);
}
BENCHMARK(BM_FramePresented)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// The floor a frame stands on: a memcpy of the 424 x 271 frame surface.
void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<std::uint8_t> from(424 * 271, 1);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

// By level, so with level + 1 butterflies: the cost should rise by a constant step per butterfly.
void BM_FrameByButterflies(benchmark::State& state) {
    frame(state, false);
}
BENCHMARK(BM_FrameByButterflies)
    ->DenseRange(1, 9, 4)
    ->RangeMultiplier(2)
    ->Range(16, 256)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

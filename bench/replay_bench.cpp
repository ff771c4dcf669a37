// What recording a replay costs a tick, and how large a long game's replay is
// in the score form.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "actors/player.h"
#include "online/replay_file.h"
#include "platform/headless/headless.h"
#include "world/random_generator.h"
#include "world/replay_player.h"
#include "world/world.h"

namespace {

// A game with its butterflies out, the penguin out of their reach in the side panel.
std::unique_ptr<World> runningGame(bool recording) {
    headless::reset();
    auto world = std::make_unique<World>();
    world->useSeed(1998);
    frameSurface->initialise();
    player->setPosition(400.0f, 250.0f, 0.0f);
    if (!recording) world->keyboard.recording = nullptr;
    for (int tick = 0; tick < 250; ++tick) world->tick();
    return world;
}

void tick(benchmark::State& state, bool recording) {
    auto world = runningGame(recording);
    std::uint32_t n = 0;
    for (auto _ : state) {
        // A key change every 16 ticks, about three a second, as a player's hands go.
        headless::setKeyHeld(platform::Key::Right, (++n & 16) != 0);
        world->tick();
        benchmark::DoNotOptimize(world->replay.tickCount);
    }
}

void BM_TickRecorded(benchmark::State& state) {
    tick(state, true);
}
BENCHMARK(BM_TickRecorded)->Unit(benchmark::kNanosecond);

void BM_TickNotRecorded(benchmark::State& state) {
    tick(state, false);
}
BENCHMARK(BM_TickNotRecorded)->Unit(benchmark::kNanosecond);

// Ten minutes (30000 ticks) of a player changing keys every 3 to 40 ticks.
Replay tenMinuteGame() {
    Replay replay;
    seedRandom(7);
    while (replay.tickCount < 30000) {
        const auto keys = static_cast<std::uint8_t>(1 << (nextRandom() % 4));
        const int ticks = 3 + nextRandom() % 38;
        for (int i = 0; i < ticks; ++i) replay.record(keys);
    }
    return replay;
}

// The ten-minute game made ready for the form: its size there, and the time packing takes.
void BM_TenMinuteGameInTheForm(benchmark::State& state) {
    const Replay replay = tenMinuteGame();
    std::size_t size = 0;
    for (auto _ : state) {
        size = replayFormValue(replay).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["runs"] = static_cast<double>(replay.runs.size());
    state.counters["binary_bytes"] = static_cast<double>(encodeReplay(replay).size());
    state.counters["form_chars"] = static_cast<double>(size);
}
BENCHMARK(BM_TenMinuteGameInTheForm)->Unit(benchmark::kMicrosecond);

// What the service's checker does with it, less starting its process: a World
// built and the keys played on it until the game ends or the keys do. The
// butterflies may end this game early; the ticks played are counted.
void BM_PlayTenMinuteGame(benchmark::State& state) {
    const Replay replay = tenMinuteGame();
    std::uint32_t ticks = 0;
    for (auto _ : state) {
        headless::reset();
        ticks = playReplay(replay).ticks;
        benchmark::DoNotOptimize(ticks);
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_PlayTenMinuteGame)->Unit(benchmark::kMillisecond);

}  // namespace

// What recording a replay costs a tick, how large a long game's replay is in the
// score form, and what reading a zip bomb of a replay file costs in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/route/route.h"
#include "online/replay_file.h"
#include "platform/headless/headless.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/object_list.h"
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

// `ticks` of a busy player changing arrow keys every `shortest` to `longest` ticks.
Replay busyGame(std::uint32_t ticks, int shortest = 3, int longest = 40) {
    Replay replay;
    seedRandom(7);
    while (replay.tickCount < ticks) {
        const auto keys = static_cast<std::uint8_t>(1 << (nextRandom() % 4));
        const int run = shortest + nextRandom() % (longest - shortest + 1);
        for (int i = 0; i < run && replay.tickCount < ticks; ++i) replay.record(keys);
    }
    return replay;
}

// A busy game made ready for the form: its size there, and the time packing takes.
// Ten minutes, and the longest the service plays with keys changed every 3 to 40
// ticks (the form's bound is set from it), every 1 to 8 and on every tick.
void BM_BusyGameInTheForm(benchmark::State& state) {
    const Replay replay = busyGame(static_cast<std::uint32_t>(state.range(0)),
                                   static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    std::size_t size = 0;
    for (auto _ : state) {
        size = replayFormValue(replay).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["runs"] = static_cast<double>(replay.runs.size());
    state.counters["binary_bytes"] = static_cast<double>(encodeReplay(replay).size());
    state.counters["form_chars"] = static_cast<double>(size);
}
BENCHMARK(BM_BusyGameInTheForm)
    ->Args({30000, 3, 40})
    ->Args({MaxReplayTicks, 3, 40})
    ->Args({MaxReplayTicks, 1, 8})
    ->Args({MaxReplayTicks, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// What the service's checker does with ten minutes of play, less starting its
// process: the route (two minutes, alive to its end) played five times back to
// back, each on a World of its own, 30,200 ticks in all.
void BM_PlayTenMinuteGame(benchmark::State& state) {
    const Replay route = routeReplay();
    std::uint32_t ticks = 0;
    for (auto _ : state) {
        ticks = 0;
        for (int game = 0; game < 5; ++game) {
            headless::reset();
            ticks += playReplay(route).ticks;
        }
        benchmark::DoNotOptimize(ticks);
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_PlayTenMinuteGame)->Unit(benchmark::kMillisecond);

// The longest game the service plays: MaxReplayTicks of busy keys at level 10, with
// eleven butterflies out and the penguin out of their reach in the side panel, so
// that the game goes on to the replay's last tick as the checker would play it
// (less starting its process and inflating the file).
void BM_PlayLongestGame(benchmark::State& state) {
    const Replay replay = busyGame(MaxReplayTicks);
    for (auto _ : state) {
        headless::reset();
        World world;
        world.useSeed(replay.seed);
        levelDisplay->set(10);
        player->setPosition(400.0f, 250.0f, 0.0f);
        ReplayCursor cursor(replay);
        world.keyboard.playback = &cursor;
        while (!cursor.atEnd() && !world.gameOver) world.tick();
        if (world.gameOver) state.SkipWithError("the penguin was caught in the side panel");
        state.counters["butterflies"] = static_cast<double>(butterflies.count());
    }
}
BENCHMARK(BM_PlayLongestGame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest resident memory of this process so far, in KiB.
long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the process held at its height before any replay file was read.
const long PeakAtStart = peakKib();

// A zlib stream of `megabytes` of zeros, deflated a megabyte at a time, so that
// making the bomb does not raise the peak it is measured by.
std::vector<std::uint8_t> zlibZeros(std::size_t megabytes) {
    const std::vector<std::uint8_t> zeros(std::size_t{1} << 20, 0);
    std::vector<std::uint8_t> out(std::size_t{1} << 20);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    for (std::size_t i = 0; i < megabytes; ++i) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        while (stream.avail_in > 0) {
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
            deflate(&stream, Z_NO_FLUSH);
        }
    }
    stream.next_out = out.data() + stream.total_out;
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A replay file of zeros that inflates to `megabytes`, read as `frosto --replay`
// reads a downloaded file: refused at the bound, whatever it would inflate to.
// The peak memory of the process, the same for every size, is the measure
// (run it alone, --benchmark_filter=ZipBomb, so nothing else raised the peak).
void BM_ReadZipBomb(benchmark::State& state) {
    const std::vector<std::uint8_t> file = zlibZeros(static_cast<std::size_t>(state.range(0)));
    bool refused = true;
    for (auto _ : state) {
        Replay replay;
        std::string error;
        refused = !unpackReplay(file.data(), file.size(), replay, error) && refused;
    }
    if (!refused) state.SkipWithError("the zip bomb was read as a replay");
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["peak_kib_at_start"] = static_cast<double>(PeakAtStart);
    state.counters["peak_kib_after"] = static_cast<double>(peakKib());
}
BENCHMARK(BM_ReadZipBomb)->Arg(10)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace

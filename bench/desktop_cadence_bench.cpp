// The frame cadence on the real clock: 250 frames with a trivial body. Reports
// how late frames start against their due times and how much processor time
// the waiting costs per second of wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "app/frame_clock.h"
#include "platform/platform.h"

namespace {

void BM_Cadence250Frames(benchmark::State& state) {
    constexpr int Frames = 250;
    for (auto _ : state) {
        FrameClock clock;
        clock.restartClock();
        std::uint32_t maxLateness = 0;
        std::uint64_t totalLateness = 0;
        const std::clock_t cpuStart = std::clock();
        const std::uint32_t wallStart = platform::milliseconds();
        for (int frame = 0; frame < Frames; ++frame) {
            clock.waitForFrame();
            const std::uint32_t lateness =
                platform::milliseconds() - clock.clockBase - clock.frameCount * FrameClock::FrameSlot;
            maxLateness = std::max(maxLateness, lateness);
            totalLateness += lateness;
            benchmark::DoNotOptimize(clock.frameOnTime());
            clock.endFrame();
        }
        const double wallSeconds = (platform::milliseconds() - wallStart) / 1000.0;
        const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        state.counters["max_lateness_ms"] = maxLateness;
        state.counters["mean_lateness_ms"] = static_cast<double>(totalLateness) / Frames;
        state.counters["cpu_percent_of_core"] = 100.0 * cpuSeconds / wallSeconds;
    }
}
BENCHMARK(BM_Cadence250Frames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

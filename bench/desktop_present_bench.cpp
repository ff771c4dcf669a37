// The desktop's share of presenting a frame: the 8-bit frame (424 wide in
// memory, 421 shown) turned into the 24-bit rows the screen is drawn from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/frame_surface.h"
#include "platform/desktop/frame_pixels.h"

namespace {

void convertOneFrame(benchmark::State& state) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(FrameStride) * FrameHeight);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7 % 236);
    platform::Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 3)};
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(FrameWidth) * FrameHeight * 3);
    const platform::FrameView frame{indices.data(), FrameStride, FrameWidth, FrameHeight};
    for (auto _ : state) {
        desktop::convertFrame(frame, palette, rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FrameWidth * FrameHeight);
}
BENCHMARK(convertOneFrame);

}  // namespace

BENCHMARK_MAIN();

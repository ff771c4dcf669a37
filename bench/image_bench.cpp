// The drawing primitives every frame leans on.
#include <benchmark/benchmark.h>

#include "graphics/frame_surface.h"
#include "graphics/image.h"

namespace {

void BM_BlitSprite24(benchmark::State& state) {
    Image frame(FrameStride, FrameHeight);
    Image sprite(24, 24);
    // Transparent pixels at 0, 3, 6 and so on make 192 of the 576, so no opaque run is longer than
    // two pixels.
    for (int i = 0; i < 24 * 24; i += 3) sprite.pixels[i] = TransparentIndex;
    int x = 0;
    for (auto _ : state) {
        frame.blit(sprite, x, 120);
        // 7 and 400 share no factor, so x takes each value from 0 to 399 before repeating.
        x = (x + 7) % 400;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitSprite24);

void BM_FillWholeFrame(benchmark::State& state) {
    Image frame(FrameStride, FrameHeight);
    std::uint8_t colour = 0;
    for (auto _ : state) {
        // The colour wraps from 255 to 0, so each fill changes every pixel.
        frame.fillRect(0, 0, FrameStride, FrameHeight, colour++);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameStride * FrameHeight);
}
BENCHMARK(BM_FillWholeFrame);

}  // namespace

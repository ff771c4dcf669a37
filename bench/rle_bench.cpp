// Decoding a full-size picture: the playfield is the largest the game loads.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/image.h"

namespace {

// A playfield-like stream: long runs of floor broken by short stretches of literals.
std::vector<std::uint8_t> playfieldStream(int pixels) {
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < pixels;) {
        const int run = 4 + (i / 7) % 60;
        stream.insert(stream.end(), {0xFF, static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(run)});
        i += run;
        for (int k = 0; k < 3 && i < pixels; ++k, ++i) stream.push_back(static_cast<std::uint8_t>(10 + k));
    }
    return stream;
}

void BM_DecodeRlePlayfield(benchmark::State& state) {
    Image picture;
    picture.allocate(421, 271);
    const auto stream = playfieldStream(421 * 271);
    for (auto _ : state) {
        picture.decodeRle(stream.data(), stream.size(), 421 * 271);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_DecodeRlePlayfield);

}  // namespace

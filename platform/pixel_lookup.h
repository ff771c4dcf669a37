// One row of palette indices looked up in a table of 32-bit screen pixels, with
// the widest instructions the processor has, chosen once at run time: AVX-512
// with byte permutes (VBMI) takes 64 pixels per step from the table held in
// registers, AVX2 gathers 8 at a time, and plain code takes them one by one.
// Every way gives the same pixels. (SSE4 has neither gathers nor permutes wide
// enough for a 256-entry table, so the plain code is what it would run.)
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

using PixelTable = std::array<std::uint32_t, 256>;

enum class LookupWay { Plain, Avx2, Avx512 };

// The ways this processor can run, the plain one first; the last is the one used.
const std::vector<LookupWay>& lookupWays();

// A table made ready for one way of looking up, once per picture.
class RowLookup {
public:
    RowLookup(const PixelTable& table, LookupWay way = lookupWays().back());

    // to[x] = table[from[x]] for x from 0 to width - 1.
    void operator()(const std::uint8_t* from, int width, std::uint32_t* to) const;

private:
    const PixelTable& table_;
    LookupWay way_;
    // Unused where the processor has no AVX-512 at all (WebAssembly).
    [[maybe_unused]] unsigned unusedPlanes_ = 0;  // bit k: byte k of every entry is 0
    // For AVX-512: byte k of every entry, at planes_[k].
    [[maybe_unused]] alignas(64) std::uint8_t planes_[4][256];
};

}  // namespace platform

#include "platform/frame_scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// The common scales get a loop of their own, so the repeat count is known to
// the compiler and the widening runs at the speed of the stores. Eight indices
// come in one load, which leaves the table lookups as the only other loads.
template <int Scale>
void widenRow(const std::uint8_t* from, int width, const PixelTable& table, std::uint32_t* to) {
    int x = 0;
    for (; x + 8 <= width; x += 8, to += 8 * Scale) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, from + x, sizeof eight);
        for (int i = 0; i < 8; ++i) {
            const int shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
            const std::uint32_t pixel = table[(eight >> shift) & 0xff];
            for (int k = 0; k < Scale; ++k) to[i * Scale + k] = pixel;
        }
    }
    for (; x < width; ++x, to += Scale) {
        const std::uint32_t pixel = table[from[x]];
        for (int k = 0; k < Scale; ++k) to[k] = pixel;
    }
}

void widenRow(const std::uint8_t* from, int width, const PixelTable& table, int scale, std::uint32_t* to) {
    switch (scale) {
        case 1:
            return widenRow<1>(from, width, table, to);
        case 2:
            return widenRow<2>(from, width, table, to);
        case 3:
            return widenRow<3>(from, width, table, to);
        case 4:
            return widenRow<4>(from, width, table, to);
        default:
            for (int x = 0; x < width; ++x, to += scale) std::fill_n(to, scale, table[from[x]]);
    }
}

}  // namespace

PixelTable makePixelTable(const Palette& colours, const PixelLayout& layout) {
    PixelTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint32_t>(colours[i].red) << layout.redShift |
                   static_cast<std::uint32_t>(colours[i].green) << layout.greenShift |
                   static_cast<std::uint32_t>(colours[i].blue) << layout.blueShift;
    }
    return table;
}

void scaleRows(const FrameView& frame, const PixelTable& table, int scale, const ScaledView& out,
               int firstRow, int endRow) {
    if (frame.pixels == nullptr || out.pixels == nullptr || scale < 1 || frame.width <= 0) return;
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, frame.height);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * scale * sizeof(std::uint32_t);
    for (int y = firstRow; y < endRow; ++y) {
        std::uint32_t* first = out.pixels + static_cast<std::size_t>(y) * scale * out.stride;
        widenRow(frame.pixels + static_cast<std::size_t>(y) * frame.stride, frame.width, table, scale, first);
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * out.stride, first, rowBytes);
    }
}

}  // namespace platform

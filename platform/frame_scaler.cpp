#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The common scales get a loop of their own, so the repeat count is known to
// the compiler and the widening runs at the speed of the stores.
template <int Scale>
void widenRow(const std::uint8_t* from, int width, const PixelTable& table, std::uint32_t* to) {
    for (int x = 0; x < width; ++x, to += Scale) {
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

#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The pixels of a row are looked up a piece at a time, then each widened to
// `Scale` columns; the common scales get a loop of their own, so the repeat count
// is known to the compiler and the widening runs at the speed of the stores.
constexpr int PieceWidth = 256;

template <int Scale>
void widenPiece(const std::uint32_t* pixels, int count, int scale, std::uint32_t* to) {
    const int repeat = Scale > 0 ? Scale : scale;
    for (int x = 0; x < count; ++x, to += repeat)
        for (int k = 0; k < repeat; ++k) to[k] = pixels[x];
}

void widenRow(const std::uint8_t* from, int width, const RowLookup& lookUp, int scale, std::uint32_t* to) {
    if (scale == 1) return lookUp(from, width, to);
    std::uint32_t piece[PieceWidth];
    for (int x = 0; x < width; x += PieceWidth, to += PieceWidth * scale) {
        const int count = std::min(PieceWidth, width - x);
        lookUp(from + x, count, piece);
        switch (scale) {
            case 2:
                widenPiece<2>(piece, count, scale, to);
                break;
            case 3:
                widenPiece<3>(piece, count, scale, to);
                break;
            case 4:
                widenPiece<4>(piece, count, scale, to);
                break;
            default:
                widenPiece<0>(piece, count, scale, to);
        }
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
    const RowLookup lookUp(table);
    for (int y = firstRow; y < endRow; ++y) {
        std::uint32_t* first = out.pixels + static_cast<std::size_t>(y) * scale * out.stride;
        widenRow(frame.pixels + static_cast<std::size_t>(y) * frame.stride, frame.width, lookUp, scale,
                 first);
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * out.stride, first, rowBytes);
    }
}

}  // namespace platform

// The way from the game's paletted frame to screen pixels, for backends that
// draw the picture themselves: one lookup per pixel into a table of ready 32-bit
// screen pixels, made once per palette (pixel_lookup.h); each pixel widened to `scale` columns,
// and each scaled row written once and then copied to the scale - 1 rows below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pixel_lookup.h"
#include "platform/platform.h"

namespace platform {

// Where a 32-bit screen pixel keeps its 8-bit red, green and blue.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
};

PixelTable makePixelTable(const Palette& colours, const PixelLayout& layout);

// 32-bit pixels the scaled picture is written into; `stride` counts pixels.
struct ScaledView {
    std::uint32_t* pixels = nullptr;
    std::size_t stride = 0;
};

// Writes frame rows firstRow up to, not including, endRow at `scale`: frame
// pixel (x, y) becomes the scale x scale pixels from (x * scale, y * scale) of
// `out`, which must hold frame.width * scale columns and frame.height * scale rows.
void scaleRows(const FrameView& frame, const PixelTable& table, int scale, const ScaledView& out,
               int firstRow, int endRow);

}  // namespace platform

// A picture through the palette as an RGBA image, enlarged by whole pixels.
#pragma once

#include "tools/asset_generator/palette.h"
#include "tools/asset_generator/picture.h"
#include "tools/asset_generator/png_writer.h"

namespace assets {

// Paints `picture` `scale` times enlarged with its top-left corner at (left, top) of
// `image`, which it fits; its transparent pixels leave the image as it was.
void paintEnlarged(RgbaImage& image, const Picture& picture, const Palette& palette, int scale, int left,
                   int top);

}  // namespace assets

/*
 * Enlarges a picture by giving each source pixel a scale x scale block: at scale 2, target columns
 * 4 and 5 both read column 2. Nothing is clipped, so the caller must make sure the result fits the
 * image.
 */
#include "tools/asset_generator/enlarged_picture.h"

namespace assets {

void paintEnlarged(RgbaImage& image, const Picture& picture, const Palette& palette, int scale, int left,
                   int top) {
    for (int y = 0; y < picture.height * scale; ++y) {
        for (int x = 0; x < picture.width * scale; ++x) {
            const std::uint8_t index = picture.at(x / scale, y / scale);
            // Indexes past the colour table, transparency among them, have no colour to look up.
            if (index >= PaletteSize) continue;
            const Colour colour = palette.colours[index];
            std::uint8_t* pixel =
                &image.bytes[(static_cast<std::size_t>(top + y) * image.width + left + x) * 4];
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 255;
        }
    }
}

}  // namespace assets

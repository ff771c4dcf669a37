/*
 * Fills, copies and transforms pictures held as one byte per pixel, row after row from the top.
 * fillRect and blit change the picture in place and clip to its edges, as set itself checks no
 * bounds. The other transformations leave the picture alone and return a new one of the same size.
 */
#include "tools/asset_generator/picture.h"

#include <algorithm>

namespace assets {

Picture::Picture(int pictureWidth, int pictureHeight, std::uint8_t fill)
    : width(pictureWidth),
      height(pictureHeight),
      pixels(static_cast<std::size_t>(pictureWidth) * pictureHeight, fill) {}

void Picture::fillRect(int x, int y, int w, int h, std::uint8_t index) {
    // Clipping the loop bounds makes a rectangle wholly outside draw nothing; x = -3 with w = 5
    // fills columns 0 and 1.
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + w, width); ++column) set(column, row, index);
    }
}

void Picture::blit(const Picture& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        for (int column = 0; column < source.width; ++column) {
            const std::uint8_t index = source.at(column, row);
            // Transparent pixels are skipped, so what lies beneath them stays.
            if (index != TransparentIndex && contains(x + column, y + row)) set(x + column, y + row, index);
        }
    }
}

Picture Picture::recoloured(std::uint8_t index) const {
    Picture result = *this;
    for (auto& pixel : result.pixels) {
        if (pixel != TransparentIndex) pixel = index;
    }
    return result;
}

Picture Picture::mirrored() const {
    Picture result(width, height);
    for (int row = 0; row < height; ++row) {
        // Column 0 goes to width - 1, and an odd width keeps its middle column.
        for (int column = 0; column < width; ++column) result.set(width - 1 - column, row, at(column, row));
    }
    return result;
}

Picture Picture::flipped() const {
    Picture result(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) result.set(column, height - 1 - row, at(column, row));
    }
    return result;
}

}  // namespace assets

/*
 * Keeps a buffer of one byte per pixel, row after row with width as the stride, and draws into it
 * by copying, filling and drawing lines. Each buffer comes from allocate, which first releases the
 * previous one, unless a derived class supplies the memory and sets externalPixels. Fills and
 * lines share the current colour, and clear the opaque flag when that colour is TransparentIndex.
 */
#include "graphics/image.h"

#include <algorithm>
#include <cstring>
#include <new>

Image::Image() : Image(16, 16) {}

Image::Image(int width, int height) {
    allocate(width, height);
    drawFrame();
}

Image::Image(const platform::ResourceName& name) {
    // Blank rather than undefined when no picture goes by the name.
    if (allocate(16, 16)) fillRect(0, 0, 16, 16, 0);
    load(name);
}

Image::~Image() {
    releasePixels();
}

void Image::drawFrame() {
    fillRect(0, 0, width, height, 0);
    fillRect(1, 1, width - 2, height - 2, 255);
}

void Image::releasePixels() {
    // External memory is only let go of, since its owner frees it.
    if (!externalPixels) delete[] pixels;
    pixels = nullptr;
}

bool Image::allocate(int newWidth, int newHeight) {
    // The old picture is gone before the new size is checked, so a failure leaves an empty image,
    // not the previous one. A size of zero succeeds with an empty buffer.
    releasePixels();
    externalPixels = false;
    opaque = false;
    width = 0;
    height = 0;
    if (newWidth < 0 || newHeight < 0) return false;
    pixels = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(newWidth) * newHeight];
    if (!pixels) return false;
    width = newWidth;
    height = newHeight;
    return true;
}

// This image's opaque flag needs no update, because no pixel of TransparentIndex is copied into
// it.
void Image::blit(const Image& source, int x, int y) {
    // An image without pixels (a frame surface not yet set up) takes no drawing.
    if (!pixels || !source.pixels) return;
    if (y >= height || x >= width || y + source.height < 0 || x + source.width < 0) return;
    // The bounds are in source coordinates. A source 16 wide at x = -5 gives columns 5 to 15, and
    // the first lands in column -5 + 5 = 0 of this image.
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(source.width, width - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(source.height, height - y);
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    // Locals, so the byte stores below cannot make the compiler read the images' fields again.
    const std::size_t sourceStride = static_cast<std::size_t>(source.width);
    const std::size_t stride = static_cast<std::size_t>(width);
    const std::size_t count = static_cast<std::size_t>(endColumn - firstColumn);
    const std::uint8_t* from = source.pixels + firstRow * sourceStride + firstColumn;
    std::uint8_t* to = pixels + (y + firstRow) * stride + x + firstColumn;
    if (source.opaque) {
        for (int r = firstRow; r < endRow; ++r, from += sourceStride, to += stride)
            std::memcpy(to, from, count);
        return;
    }
    for (int r = firstRow; r < endRow; ++r, from += sourceStride, to += stride) {
        for (std::size_t c = 0; c < count; ++c) {
            // A select rather than a branch, so that wide sprites vectorise.
            const std::uint8_t v = from[c];
            to[c] = v == TransparentIndex ? to[c] : v;
        }
    }
}

void Image::fillRect(int x, int y, int w, int h) {
    // Deliberate: a negative origin is raised to 0 without shortening the
    // rectangle, so (-5, 0, 10, 10) fills columns 0 to 9.
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (!pixels || x >= width || y >= height || w <= 0 || h <= 0) return;
    if (colour == TransparentIndex) opaque = false;
    // Added in 64 bits, so a huge width or height is cut at the edge instead of overflowing.
    const int endColumn = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width));
    const int endRow = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height));
    for (int row = y; row < endRow; ++row) {
        std::memset(pixels + static_cast<std::size_t>(row) * width + x, colour, endColumn - x);
    }
}

void Image::fillRect(int x, int y, int w, int h, std::uint8_t colourIndex) {
    // The colour stays set for later fills and lines that name none.
    colour = colourIndex;
    fillRect(x, y, w, h);
}

void Image::drawLine(int x1, int y1, int x2, int y2) {
    if (!pixels) return;
    if (colour == TransparentIndex) opaque = false;
    // A slanting line matches neither case and draws nothing; a single point matches both and is
    // written twice with the same colour.
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
            pixels[static_cast<std::size_t>(y) * width + x1] = colour;
        }
    }
    if (y1 == y2) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            pixels[static_cast<std::size_t>(y1) * width + x] = colour;
        }
    }
}

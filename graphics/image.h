// An 8-bit picture of palette indices: every sprite, picture, the corridor map
// and the frame itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Sprites use this index for their background; blit never copies it.
constexpr std::uint8_t TransparentIndex = 236;

class Image {
public:
    // 16 x 16 with a one-pixel border of index 0 around an interior of 255.
    Image();
    // The same frame at the given size.
    Image(int width, int height);
    // 16 x 16, then the picture found under `name`; a failed load is not passed on.
    explicit Image(const platform::ResourceName& name);
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Replaces the buffer by an uninitialised one of width x height bytes.
    // False when the sizes are negative or memory runs out; the image is then 0 x 0.
    bool allocate(int newWidth, int newHeight);

    // Copies `source` with its top-left corner at (x, y), clipped to this image,
    // leaving out pixels of TransparentIndex; an opaque source goes row by row.
    void blit(const Image& source, int x, int y);

    void fillRect(int x, int y, int w, int h);
    void fillRect(int x, int y, int w, int h, std::uint8_t colourIndex);

    // Vertical or horizontal lines only, both ends included, not clipped.
    void drawLine(int x1, int y1, int x2, int y2);

    // Picture loading (rle_loader.cpp): the run-length resource, then a BITMAP
    // resource, then a BMP file when the name is a text. Finds out whether the
    // picture is opaque.
    bool load(const platform::ResourceName& name);
    bool loadRle(const platform::ResourceName& name);
    // Expands a run-length stream of `streamSize` bytes into `pixels` from pixel 0,
    // stopping at `count` pixels, at the end of the buffer or at the end of the stream.
    void decodeRle(const std::uint8_t* stream, std::size_t streamSize, std::int64_t count);

    std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int height = 0;
    int width = 0;  // also the row stride in bytes
    std::uint8_t colour = 0;
    std::uint8_t* pixels = nullptr;
    bool externalPixels = false;
    // No pixel is TransparentIndex. Known for loaded pictures only, and kept
    // by the drawing operations; whoever writes `pixels` directly clears it.
    bool opaque = false;

private:
    void drawFrame();
    void releasePixels();
};

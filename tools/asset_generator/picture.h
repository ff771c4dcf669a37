// A picture of palette indices as the generator draws it, before encoding.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// Sprites, digits, banners and the badge leave this index where they have no pixel.
constexpr std::uint8_t TransparentIndex = 236;

struct Picture {
    Picture() = default;
    Picture(int pictureWidth, int pictureHeight, std::uint8_t fill = TransparentIndex);

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, std::uint8_t index) { pixels[static_cast<std::size_t>(y) * width + x] = index; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    void fillRect(int x, int y, int w, int h, std::uint8_t index);
    // Copies `source` with its top-left corner at (x, y), clipped, leaving out transparent pixels.
    void blit(const Picture& source, int x, int y);
    // Every non-transparent pixel of the picture becomes `index`.
    Picture recoloured(std::uint8_t index) const;
    Picture mirrored() const;  // left and right swapped
    Picture flipped() const;   // top and bottom swapped

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace assets

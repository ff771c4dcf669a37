// A reader of device-independent bitmaps, as BITMAP resources (no file header)
// and as BMP files: checks the headers and finds the rows without copying.
#pragma once

#include <cstddef>
#include <cstdint>

struct BmpPicture {
    int width = 0;
    int height = 0;  // rows, always positive
    int bitsPerPixel = 0;
    bool bottomUp = true;    // the first row in memory is the bottom row
    std::size_t stride = 0;  // bytes per row, a multiple of 4
    const std::uint8_t* rows = nullptr;
    std::uint32_t colourCount = 0;              // entries of the colour table
    const std::uint8_t* colourTable = nullptr;  // blue, green, red, reserved per entry
};

// Pictures larger than this are refused, whatever their headers claim.
constexpr std::int64_t MaxPicturePixels = std::int64_t{1} << 22;

// False when the bytes are not a bitmap this game can read: a broken header,
// compression, or rows beyond the end of the bytes.
bool readBmp(const std::uint8_t* bytes, std::size_t size, bool withFileHeader, BmpPicture& picture);

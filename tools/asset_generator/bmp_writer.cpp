#include "tools/asset_generator/bmp_writer.h"

#include "tools/asset_generator/little_endian.h"

namespace assets {

std::vector<std::uint8_t> paletteBitmap(const Palette& palette) {
    constexpr std::uint32_t HeaderSize = 40;
    constexpr std::uint32_t RowBytes = 4;  // one 8-bit pixel, padded to a multiple of 4
    std::vector<std::uint8_t> bytes;
    appendLittle32(bytes, HeaderSize);
    appendLittle32(bytes, 1);  // width
    appendLittle32(bytes, 1);  // height, bottom-up
    appendLittle16(bytes, 1);  // planes
    appendLittle16(bytes, 8);  // bits per pixel
    appendLittle32(bytes, 0);  // uncompressed
    appendLittle32(bytes, RowBytes);
    appendLittle32(bytes, 0);            // horizontal resolution
    appendLittle32(bytes, 0);            // vertical resolution
    appendLittle32(bytes, PaletteSize);  // colours used
    appendLittle32(bytes, PaletteSize);  // colours important
    for (const Colour& colour : palette.colours)
        bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 0});
    bytes.insert(bytes.end(), RowBytes, 0);  // the one pixel is colour 0
    return bytes;
}

}  // namespace assets

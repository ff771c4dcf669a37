/*
 * Checks a bitmap's headers step by step and, only when each check has passed, fills in a picture
 * whose pointers lead into the caller's bytes. Those bytes must therefore outlive the picture. On
 * a refusal the picture is left as it was. Sizes are compared by subtracting from what is already
 * known to fit, so later checks rely on the earlier ones.
 */
#include "graphics/bmp_reader.h"

#include <cstdlib>

#include "graphics/byte_order.h"

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t BitFields = 3;

bool knownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool readBmp(const std::uint8_t* bytes, std::size_t size, bool withFileHeader, BmpPicture& picture) {
    std::size_t headerAt = 0;
    if (withFileHeader) {
        if (size < FileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
        headerAt = FileHeaderSize;
    }
    if (size < headerAt + InfoHeaderSize) return false;
    const std::uint8_t* header = bytes + headerAt;
    const std::uint32_t headerSize = little32(header);
    const auto width = static_cast<std::int32_t>(little32(header + 4));
    const auto height = static_cast<std::int32_t>(little32(header + 8));
    const int bits = little16(header + 14);
    const std::uint32_t compression = little32(header + 16);
    const std::uint32_t coloursUsed = little32(header + 32);
    if (headerSize < InfoHeaderSize || headerSize > size - headerAt || little16(header + 12) != 1)
        return false;
    // INT32_MIN is refused because its absolute value does not fit in 32 bits; other negative
    // heights mean rows stored top down.
    if (!knownDepth(bits) || width <= 0 || height == 0 || height == INT32_MIN) return false;
    const std::int64_t rowCount = std::llabs(height);
    // Multiplied in 64 bits, since two 31-bit factors would overflow an int before the limit could
    // refuse them.
    if (static_cast<std::int64_t>(width) * rowCount > MaxPicturePixels) return false;
    if (compression != 0 && !(compression == BitFields && (bits == 16 || bits == 32))) return false;

    const std::uint32_t tableLimit = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t colourCount = coloursUsed == 0 ? tableLimit : coloursUsed;
    if (bits <= 8 && colourCount > tableLimit) return false;
    // With the plain 40-byte header, bit-field pictures keep three 4-byte colour masks between
    // header and table, hence the 12.
    const std::size_t tableAt =
        headerAt + headerSize + (compression == BitFields && headerSize == InfoHeaderSize ? 12 : 0);
    // Above 8 bits the pixels hold colours themselves, so a declared colour count takes no room
    // here.
    const std::size_t tableEnd = tableAt + static_cast<std::size_t>(bits <= 8 ? colourCount : 0) * 4;
    if (tableEnd > size) return false;

    std::size_t rowsAt = tableEnd;
    if (withFileHeader) {
        rowsAt = little32(bytes + 10);
        if (rowsAt < tableEnd || rowsAt > size) return false;
    }
    // Rows are padded to whole 32-bit units: 421 pixels of 8 bits give (3368 + 31) / 32 = 106
    // units, or 424 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (stride * static_cast<std::size_t>(rowCount) > size - rowsAt) return false;

    picture.width = width;
    picture.height = static_cast<int>(rowCount);
    picture.bitsPerPixel = bits;
    picture.bottomUp = height > 0;
    picture.stride = stride;
    picture.rows = bytes + rowsAt;
    picture.colourCount = bits <= 8 ? colourCount : 0;
    picture.colourTable = bytes + tableAt;
    return true;
}

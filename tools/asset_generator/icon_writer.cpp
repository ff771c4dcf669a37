/*
 * Builds a whole .ico file in memory from one palette-indexed sprite. applicationIcon checks that
 * the sprite fits a size, has iconImage encode it as an uncompressed bitmap with a mask, and
 * repeats this for each entry of Sizes. Only then does it write the directory, because each
 * directory entry needs the length and offset of an image that is already encoded.
 */
#include "tools/asset_generator/icon_writer.h"

#include <stdexcept>

#include "tools/asset_generator/little_endian.h"

namespace assets {

namespace {

struct IconSize {
    int side;
    int scale;
};
constexpr IconSize Sizes[] = {{32, 1}, {48, 2}, {96, 4}};
constexpr std::uint32_t DirectoryBytes = 6;
constexpr std::uint32_t EntryBytes = 16;
constexpr std::uint32_t HeaderBytes = 40;

// One image of the icon: the bitmap header (its height counts the colour rows
// and the mask rows), 32-bit colour rows bottom up, then the 1-bit mask rows.
std::vector<std::uint8_t> iconImage(const Picture& sprite, const Palette& palette, IconSize size) {
    // Centres the scaled sprite: 24 pixels wide at scale 1 in a 32 pixel icon leaves left at 4.
    const int left = (size.side - sprite.width * size.scale) / 2;
    const int top = (size.side - sprite.height * size.scale) / 2;
    auto indexAt = [&](int x, int y) -> int {
        const int sx = (x - left) / size.scale;
        const int sy = (y - top) / size.scale;
        // The tests against left and top can't be left to contains: division rounds towards zero,
        // so with left 4 and scale 2 the pixel x = 3 would give column 0 and smear the sprite's
        // edge.
        if (x < left || y < top || !sprite.contains(sx, sy)) return TransparentIndex;
        return sprite.at(sx, sy);
    };
    std::vector<std::uint8_t> bytes;
    appendLittle32(bytes, HeaderBytes);
    appendLittle32(bytes, static_cast<std::uint32_t>(size.side));
    appendLittle32(bytes, static_cast<std::uint32_t>(2 * size.side));
    appendLittle16(bytes, 1);
    appendLittle16(bytes, 32);
    // Six zero fields bring the 16 bytes written so far to the 40 that HeaderBytes promises.
    for (int i = 0; i < 6; ++i) appendLittle32(bytes, 0);
    for (int y = size.side - 1; y >= 0; --y) {
        for (int x = 0; x < size.side; ++x) {
            const int index = indexAt(x, y);
            // TransparentIndex equals PaletteSize, so this test both finds clear pixels and keeps
            // the colour lookup in range.
            if (index >= PaletteSize) {
                for (int i = 0; i < 4; ++i) bytes.push_back(0);
                continue;
            }
            const Colour colour = palette.colours[static_cast<std::size_t>(index)];
            bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    // Mask rows are padded to whole 32-bit words: 4 bytes for 32 pixels, 8 for 48, 12 for 96.
    const int maskRowBytes = (size.side + 31) / 32 * 4;
    for (int y = size.side - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRowBytes), 0);
        for (int x = 0; x < size.side; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (indexAt(x, y) >= PaletteSize) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> applicationIcon(const Picture& sprite, const Palette& palette) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const IconSize size : Sizes) {
        // The 48 and 96 pixel sizes are the tightest: both allow a sprite of at most 24 by 24.
        if (sprite.width * size.scale > size.side || sprite.height * size.scale > size.side)
            throw std::runtime_error("the icon sprite is too large for a " + std::to_string(size.side) +
                                     " pixel icon");
        images.push_back(iconImage(sprite, palette, size));
    }
    std::vector<std::uint8_t> icon;
    appendLittle16(icon, 0);
    appendLittle16(icon, 1);  // an icon, not a cursor
    appendLittle16(icon, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the directory and its entries: 6 + 3 * 16 = 54 for three images.
    std::uint32_t offset = DirectoryBytes + EntryBytes * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Width and height have one byte each, so 96 fits as it is. Sizes and images share their
        // order, which lets i index both.
        icon.push_back(static_cast<std::uint8_t>(Sizes[i].side));
        icon.push_back(static_cast<std::uint8_t>(Sizes[i].side));
        icon.push_back(0);  // no colour table
        icon.push_back(0);
        appendLittle16(icon, 1);
        appendLittle16(icon, 32);
        appendLittle32(icon, static_cast<std::uint32_t>(images[i].size()));
        appendLittle32(icon, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

}  // namespace assets

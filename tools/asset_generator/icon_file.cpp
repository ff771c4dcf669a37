/*
 * Packs several sizes of the icon into one Windows icon file. iconFile renders and encodes the
 * images first, because the directory in front of them states each one's length and position.
 * Small sizes are stored as bitmaps with a transparency mask, larger ones as PNG. The result is
 * kept in memory, and writing it to disk is a separate step.
 */
#include "tools/asset_generator/icon_file.h"

#include <fstream>

#include "tools/asset_generator/little_endian.h"

namespace assets {

namespace {

// Offsets are computed from these sizes, so they must match the bytes appended below: three 16-bit
// fields for the directory, and 4 + 2 + 2 + 4 + 4 for an entry.
constexpr std::uint32_t DirectoryBytes = 6;
constexpr std::uint32_t EntryBytes = 16;
constexpr std::uint32_t HeaderBytes = 40;
constexpr std::uint8_t Opaque = 0xFF;

// One image of the icon: a bitmap header whose height counts the colour rows and
// the mask rows, the colour rows bottom up in blue, green, red, alpha, then the
// 1-bit mask rows (1 where the icon is transparent) for systems without alpha.
std::vector<std::uint8_t> iconImage(const RgbaImage& image) {
    std::vector<std::uint8_t> bytes;
    appendLittle32(bytes, HeaderBytes);
    appendLittle32(bytes, static_cast<std::uint32_t>(image.width));
    // A 32-pixel icon therefore states a height of 64.
    appendLittle32(bytes, static_cast<std::uint32_t>(2 * image.height));
    appendLittle16(bytes, 1);
    appendLittle16(bytes, 32);
    // Six zero fields bring the header to its 40 bytes; the first of them marks the pixels as
    // uncompressed.
    for (int field = 0; field < 6; ++field) appendLittle32(bytes, 0);
    auto pixel = [&](int x, int y) {
        return &image.bytes[4 * (static_cast<std::size_t>(y) * image.width + x)];
    };
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* rgba = pixel(x, y);
            bytes.insert(bytes.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
        }
    }
    // Mask rows are padded to a multiple of 4 bytes: 16 pixels take 4 bytes, 48 pixels take 8.
    const std::size_t maskRowBytes = static_cast<std::size_t>((image.width + 31) / 32 * 4);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Anything not
            // fully opaque counts as transparent here.
            if (pixel(x, y)[3] != Opaque) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> iconFile(const IconArt& art, std::span<const int> sizes) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes) {
        const RgbaImage image = drawIcon(art, size);
        images.push_back(size <= LargestBitmapIconSize ? iconImage(image) : encodePng(image));
    }

    std::vector<std::uint8_t> icon;
    appendLittle16(icon, 0);
    appendLittle16(icon, 1);  // an icon, not a cursor
    appendLittle16(icon, static_cast<std::uint32_t>(images.size()));
    // The first image starts right behind the directory: with three images, 6 + 3 * 16 = 54.
    std::uint32_t offset = DirectoryBytes + EntryBytes * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The field is one byte wide, so sizes must not exceed 256.
        const auto side = static_cast<std::uint8_t>(sizes[i]);  // 256 is written as 0
        icon.insert(icon.end(), {side, side, 0, 0});            // no colour table, reserved
        appendLittle16(icon, 1);                                // planes
        appendLittle16(icon, 32);                               // bits per pixel
        appendLittle32(icon, static_cast<std::uint32_t>(images[i].size()));
        appendLittle32(icon, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    // Same order as the entries and without gaps, or the offsets would point at the wrong image.
    for (const auto& image : images) icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

std::vector<std::uint8_t> windowsIcon(const IconArt& art) {
    return iconFile(art, WindowsIconSizes);
}

bool writeIconFile(const std::vector<std::uint8_t>& icon, const std::filesystem::path& path,
                   std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    out.close();
    // Tested after close(), so that a failure while flushing is reported too.
    if (!out) error = path.string() + ": cannot be written";
    return static_cast<bool>(out);
}

bool writeWindowsIcon(const IconArt& art, const std::filesystem::path& path, std::string& error) {
    return writeIconFile(windowsIcon(art), path, error);
}

}  // namespace assets

// The icon as the desktop shows it: the penguin's own pixels in square blocks,
// centred, with nothing but transparency around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tools/asset_generator/icon.h"
#include "tools/asset_generator/icon_file.h"

namespace {

// Compares the icons made from the art in the resources folder with what that art says they must
// be. The first test works out for each pixel of each size which palette entry belongs there and
// holds the drawn image against it. The second reads the Windows icon file as raw bytes, following
// each directory entry to the image it points at. Each test reads the art for itself, so they
// share no state and can run in either order.
struct Expected {
    int size;
    bool fromSprite;  // else the small likeness
    int scale;
};

TEST(Icon, EveryThemeSizeIsTheArtInWholePixelBlocksCentredOnTransparency) {
    const assets::IconArt art = assets::readIconArt(FROSTO_SOURCE_DIR "/resources");
    const Expected table[] = {{16, false, 1}, {22, false, 1}, {24, true, 1},  {32, true, 1},
                              {48, true, 2},  {64, true, 2},  {128, true, 5}, {256, true, 10}};
    // Only the number of sizes is compared, so a size added to the theme list fails here until the
    // table gets a row for it.
    ASSERT_EQ(std::size(table), assets::IconThemeSizes.size());
    for (const Expected& expected : table) {
        SCOPED_TRACE("size " + std::to_string(expected.size));
        const assets::RgbaImage icon = assets::drawIcon(art, expected.size);
        ASSERT_EQ(icon.width, expected.size);
        ASSERT_EQ(icon.height, expected.size);
        const assets::Picture& picture = expected.fromSprite ? art.sprite : art.small;
        const int extent = picture.width * expected.scale;
        // A picture 20 pixels wide at scale 2 would cover 40 of 48 pixels and leave a margin of 4.
        // The width serves for both axes, so the picture is taken to be square.
        const int margin = (expected.size - extent) / 2;

        // Counted rather than expected pixel by pixel, so a wrong icon gives one failure, not up
        // to 65536 at size 256.
        int mismatches = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const std::uint8_t* pixel = &icon.bytes[(static_cast<std::size_t>(y) * icon.width + x) * 4];
                const bool inside = x >= margin && y >= margin && x < margin + extent && y < margin + extent;
                // The division gives all pixels of a block the same picture pixel: with margin 4
                // and scale 2, x of 4 and 5 both read column 0.
                const std::uint8_t index =
                    inside ? picture.at((x - margin) / expected.scale, (y - margin) / expected.scale)
                           : assets::TransparentIndex;
                if (index == assets::TransparentIndex) {
                    // Only alpha counts here; the colour bytes of a transparent pixel may hold
                    // anything.
                    mismatches += pixel[3] != 0;
                    continue;
                }
                const assets::Colour colour = art.palette.colours[index];
                mismatches += pixel[0] != colour.red || pixel[1] != colour.green || pixel[2] != colour.blue ||
                              pixel[3] != 255;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The corners show the desktop behind the icon.
        EXPECT_EQ(icon.bytes[3], 0);
        EXPECT_EQ(icon.bytes.back(), 0);
    }
}

// The Windows icon file: every size from 16 to 64 as a 32-bit bitmap, and a
// 256-pixel image (written as 0 in the directory) as PNG for Explorer's big views.
TEST(Icon, TheWindowsIconFileHoldsEverySizeUpTo256) {
    const std::vector<std::uint8_t> file =
        assets::windowsIcon(assets::readIconArt(FROSTO_SOURCE_DIR "/resources"));
    ASSERT_GE(file.size(), 6u);
    // Reads a little-endian number from its highest byte down: the bytes 28 00 00 00 in hex give
    // 40.
    const auto little = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file.at(at + static_cast<std::size_t>(i));
        return value;
    };
    ASSERT_EQ(little(4, 2), 6u);
    const int sides[] = {16, 24, 32, 48, 64, 256};
    for (std::size_t i = 0; i < std::size(sides); ++i) {
        SCOPED_TRACE(sides[i]);
        // Entries of 16 bytes follow the 6-byte header, so the third starts at byte 38.
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(file.at(entry), sides[i] % 256);
        const std::uint32_t length = little(entry + 8, 4);
        const std::uint32_t offset = little(entry + 12, 4);
        ASSERT_LE(std::size_t{offset} + length, file.size());
        if (sides[i] == 256) {
            const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
            EXPECT_TRUE(std::equal(std::begin(png), std::end(png), file.begin() + offset));
        } else {
            EXPECT_EQ(little(offset, 4), 40u);  // a bitmap header
            EXPECT_EQ(little(offset + 4, 4), static_cast<std::uint32_t>(sides[i]));
        }
    }
}

}  // namespace

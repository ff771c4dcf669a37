// The icon as the desktop shows it: the penguin's own pixels in square blocks,
// centred, with nothing but transparency around it.
#include <gtest/gtest.h>

#include <string>

#include "tools/asset_generator/icon.h"

namespace {

struct Expected {
    int size;
    bool fromSprite;  // else the small likeness
    int scale;
};

TEST(Icon, EveryThemeSizeIsTheArtInWholePixelBlocksCentredOnTransparency) {
    const assets::IconArt art = assets::readIconArt(FROSTO_SOURCE_DIR "/resources");
    const Expected table[] = {{16, false, 1}, {22, false, 1}, {24, true, 1},  {32, true, 1},
                              {48, true, 2},  {64, true, 2},  {128, true, 5}, {256, true, 10}};
    ASSERT_EQ(std::size(table), assets::IconThemeSizes.size());
    for (const Expected& expected : table) {
        SCOPED_TRACE("size " + std::to_string(expected.size));
        const assets::RgbaImage icon = assets::drawIcon(art, expected.size);
        ASSERT_EQ(icon.width, expected.size);
        ASSERT_EQ(icon.height, expected.size);
        const assets::Picture& picture = expected.fromSprite ? art.sprite : art.small;
        const int extent = picture.width * expected.scale;
        const int margin = (expected.size - extent) / 2;

        int mismatches = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const std::uint8_t* pixel = &icon.bytes[(static_cast<std::size_t>(y) * icon.width + x) * 4];
                const bool inside = x >= margin && y >= margin && x < margin + extent && y < margin + extent;
                const std::uint8_t index =
                    inside ? picture.at((x - margin) / expected.scale, (y - margin) / expected.scale)
                           : assets::TransparentIndex;
                if (index == assets::TransparentIndex) {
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

}  // namespace

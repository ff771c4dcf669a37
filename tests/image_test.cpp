/*
 * Checks how an Image is built, loaded, drawn into and copied onto another, by comparing pixels
 * with values worked out by hand. Small pictures are turned into text by one helper and compared
 * whole, while larger ones are walked pixel by pixel. Clipping is driven by a table of positions,
 * each run both with and without the opaque flag. Tests that load a picture register its resource
 * with the headless backend before constructing the Image, and reset the backend afterwards so
 * that the resource does not outlive them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/image.h"
#include "picture_test_support.h"
#include "platform/headless/headless.h"

namespace {

// A sprite whose pixel (c, r) is (r * 10 + c) % 200 + 1, so every source pixel names its place.
void fillNumbered(Image& sprite) {
    // The values run from 1 to 200 and are never 0, so a copied pixel always differs from the
    // cleared frame. Row 23, column 23 gives 253, which wraps to 54.
    for (int r = 0; r < sprite.height; ++r)
        for (int c = 0; c < sprite.width; ++c) sprite.pixels[r * sprite.width + c] = (r * 10 + c) % 200 + 1;
}

// Pixels are separated by spaces and every row ends in a slash, so the text shows the picture's
// shape as well as its values.
std::string rows(const Image& image) {
    std::string text;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            text += std::to_string(image.pixel(x, y)) + (x + 1 < image.width ? " " : "");
        text += "/";
    }
    return text;
}

TEST(ImageTest, ConstructorsDrawABorderOfZeroAroundAnInteriorOf255) {
    EXPECT_EQ(rows(Image(4, 3)), "0 0 0 0/0 255 255 0/0 0 0 0/");
    // At 2 by 2 the border takes up the whole image and no interior is left.
    EXPECT_EQ(rows(Image(2, 2)), "0 0/0 0/");
    Image standard;
    EXPECT_EQ(standard.width, 16);
    EXPECT_EQ(standard.height, 16);
    EXPECT_EQ(standard.pixel(0, 7), 0);
    EXPECT_EQ(standard.pixel(15, 15), 0);
    EXPECT_EQ(standard.pixel(1, 1), 255);
    EXPECT_EQ(standard.pixel(14, 14), 255);
    EXPECT_EQ(standard.colour, 255);
}

// Where to put a 24 by 24 sprite on a 424 by 271 frame, and which part of it should show. The end
// values are exclusive, so equal first and end values mean that nothing is drawn.
struct BlitCase {
    int x, y;
    int firstColumn, endColumn;  // source columns drawn
    int firstRow, endRow;        // source rows drawn
};

class BlitClipping : public ::testing::TestWithParam<BlitCase> {};

void drawsTheVisiblePixels(const BlitCase& c, bool opaque);

TEST_P(BlitClipping, DrawsExactlyTheVisibleSourcePixels) {
    // The same clipping whether the sprite goes pixel by pixel or, opaque, row by row.
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "tested for transparency");
        // A failed ASSERT returns only from the helper, so the other setting of the flag is still
        // tried.
        drawsTheVisiblePixels(GetParam(), opaque);
    }
}

void drawsTheVisiblePixels(const BlitCase& c, bool opaque) {
    Image frame(424, 271);
    // The constructor fills the interior with 255, so the frame is cleared first; the check below
    // takes 0 to mean untouched.
    frame.fillRect(0, 0, 424, 271, 0);
    Image sprite(24, 24);
    fillNumbered(sprite);
    sprite.opaque = opaque;
    frame.blit(sprite, c.x, c.y);
    int drawn = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Frame position turned back into sprite position: with the sprite at x = -10, frame
            // column 0 shows source column 10.
            const int sc = x - c.x, sr = y - c.y;
            const bool inside = sc >= c.firstColumn && sc < c.endColumn && sr >= c.firstRow && sr < c.endRow;
            if (inside) {
                ASSERT_EQ(frame.pixel(x, y), sprite.pixel(sc, sr)) << x << "," << y;
                ++drawn;
            } else {
                ASSERT_EQ(frame.pixel(x, y), 0) << x << "," << y;
            }
        }
    }
    // The loop visits only pixels on the frame, so a table row naming source pixels that fall
    // outside it would go unnoticed without this count. The first case expects 14 * 24 = 336.
    EXPECT_EQ(drawn, (c.endColumn - c.firstColumn) * (c.endRow - c.firstRow));
}

// The visible part follows from the frame size: at (420, 260) there is room for 424 - 420 = 4
// columns and 271 - 260 = 11 rows.
INSTANTIATE_TEST_SUITE_P(Edges, BlitClipping,
                         ::testing::Values(BlitCase{-10, 5, 10, 24, 0, 24},    // left edge cut
                                           BlitCase{420, 260, 0, 4, 0, 11},    // right and bottom cut
                                           BlitCase{-24, 0, 0, 0, 0, 0},       // wholly left
                                           BlitCase{-23, 0, 23, 24, 0, 24},    // last column only
                                           BlitCase{0, -23, 0, 24, 23, 24},    // last row only
                                           BlitCase{424, 0, 0, 0, 0, 0},       // right of the image
                                           BlitCase{0, 271, 0, 0, 0, 0},       // below the image
                                           BlitCase{100, 100, 0, 24, 0, 24}),  // wholly inside
                         [](const ::testing::TestParamInfo<BlitCase>& info) {
                             const auto name = [](int v) {
                                 // GoogleTest allows only letters, digits and underscores in these
                                 // names, so a minus sign is spelt out: (-10, 5) becomes
                                 // at_minus10_5.
                                 return (v < 0 ? "minus" : "") + std::to_string(std::abs(v));
                             };
                             return "at_" + name(info.param.x) + "_" + name(info.param.y);
                         });

TEST(ImageTest, BlitLeavesTransparentPixelsOutAndCopiesEveryOtherIndex) {
    Image frame(3, 1);
    frame.fillRect(0, 0, 3, 1, 7);
    Image sprite(3, 1);
    sprite.pixels[0] = TransparentIndex;
    sprite.pixels[1] = 235;
    sprite.pixels[2] = 255;
    frame.blit(sprite, 0, 0);
    // The first pixel keeps the frame's 7. 255, the value the constructors put in the interior, is
    // copied like any other.
    EXPECT_EQ(rows(frame), "7 235 255/");
}

TEST(ImageTest, ALoadedPictureWithoutTransparencyIsCopiedWhole) {
    headless::reset();
    struct Case {
        Bytes stream;
        bool opaque;
        const char* drawn;  // over a row of 7s
    } const cases[] = {
        {{1, 235, 200}, true, "1 235 200/"},
        {{1, TransparentIndex, 200}, false, "1 7 200/"},
    };
    for (const Case& c : cases) {
        headless::addResource(platform::ResourceType::RcData, platform::ResourceName::number(1),
                              rleResource(3, 1, c.stream));
        Image picture(platform::ResourceName::number(1));
        // Loading sets the flag from the pixels themselves: one transparent pixel in the stream is
        // enough to turn it off.
        EXPECT_EQ(picture.opaque, c.opaque);
        Image frame(3, 1);
        frame.fillRect(0, 0, 3, 1, 7);
        frame.blit(picture, 0, 0);
        EXPECT_EQ(rows(frame), c.drawn);
        // Both cases use resource number 1, so the backend is emptied before the next one
        // registers its stream.
        headless::reset();
    }
}

TEST(ImageTest, DrawingTheTransparentIndexIntoAnOpaquePictureMakesItTransparent) {
    headless::reset();
    headless::addResource(platform::ResourceType::RcData, platform::ResourceName::number(1),
                          rleResource(3, 1, {1, 2, 3}));
    Image picture(platform::ResourceName::number(1));
    // The picture has to start out opaque, or the drawing below would have no flag to change.
    ASSERT_TRUE(picture.opaque);
    picture.fillRect(0, 0, 1, 1, TransparentIndex);
    picture.colour = TransparentIndex;
    // Equal ends draw the single pixel (2, 0), in the colour set on the picture just before.
    picture.drawLine(2, 0, 2, 0);
    Image frame(3, 1);
    frame.fillRect(0, 0, 3, 1, 7);
    frame.blit(picture, 0, 0);
    // If the picture still counted as opaque, it would be copied whole and the frame would show
    // the transparent index at both ends instead of 7.
    EXPECT_EQ(rows(frame), "7 2 7/");
    headless::reset();
}

TEST(ImageTest, FillRectClipsItsOriginWithoutShorteningTheRectangle) {
    Image image(20, 12);
    image.fillRect(0, 0, 20, 12, 0);
    // The origin moves from -5 to 0 but the width stays 10, so columns 0 to 9 are filled, not just
    // 0 to 4. A blit differs: there the part beyond the edge is lost.
    image.fillRect(-5, 0, 10, 10, 9);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(image.pixel(x, y), (x < 10 && y < 10) ? 9 : 0) << x << "," << y;
}

TEST(ImageTest, FillRectCoversTheWholeImageAndIgnoresOriginsBeyondTheEdges) {
    Image image(7, 5);
    image.fillRect(0, 0, image.width, image.height, 3);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(image.pixels[i], 3);
    // None of these four calls may change a pixel: the origin is one past the right edge, then one
    // past the bottom, then the width is zero, then the height is negative.
    image.fillRect(7, 0, 5, 5, 4);
    image.fillRect(0, 5, 5, 5, 4);
    image.fillRect(2, 2, 0, 3, 4);
    image.fillRect(2, 2, 3, -1, 4);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(image.pixels[i], 3);
    // From (5, 3) on a 7 by 5 image only columns 5 and 6 of rows 3 and 4 remain.
    image.fillRect(5, 3, 100, 100, 6);  // cut at the right and bottom edges
    EXPECT_EQ(image.pixel(6, 4), 6);
    EXPECT_EQ(image.pixel(4, 4), 3);
}

TEST(ImageTest, DrawLineDrawsOnlyVerticalAndHorizontalLinesWithBothEnds) {
    Image image(12, 12);
    image.fillRect(0, 0, 12, 12, 0);
    image.colour = 40;
    // The ends may come in either order: this line runs upwards and covers rows 2 to 9.
    image.drawLine(5, 9, 5, 2);
    image.drawLine(7, 4, 7, 4);
    // A slanted line draws nothing at all, not even its end points.
    image.drawLine(0, 0, 3, 3);
    image.drawLine(10, 11, 8, 11);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool set =
                (x == 5 && y >= 2 && y <= 9) || (x == 7 && y == 4) || (y == 11 && x >= 8 && x <= 10);
            EXPECT_EQ(image.pixel(x, y), set ? 40 : 0) << x << "," << y;
        }
    }
}

TEST(ImageTest, AllocateRefusesNegativeSizesAndLeavesAnEmptyImage) {
    Image image(4, 4);
    // The refused call also gives up the former 4 by 4 size, leaving 0 by 0 and not the old
    // picture.
    EXPECT_FALSE(image.allocate(-1, 3));
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    Image sprite(2, 2);
    image.blit(sprite, 0, 0);  // nothing to draw into, and no crash
    // A refusal is not final: the same object can be given a valid size afterwards.
    EXPECT_TRUE(image.allocate(3, 2));
    EXPECT_EQ(image.width * image.height, 6);
}

}  // namespace

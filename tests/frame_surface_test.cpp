/*
 * Checks how a frame of palette indices gets from drawing calls to the screen, with the headless
 * backend standing in for the window. A palette bitmap is registered as a resource, initialise
 * takes the colours from it, blit and fillRect write indices, and present hands the visible part
 * to the backend, which records it for the tests to read. The bitmap has to be there before
 * initialise, and initialise has to succeed before anything is drawn or shown. The
 * paletteRequested flag lives outside the surface and is cleared by the present that serves it.
 */
#include <gtest/gtest.h>

#include "graphics/frame_surface.h"
#include "picture_test_support.h"
#include "platform/headless/headless.h"

namespace {

using platform::ResourceName;
using platform::ResourceType;

// A 1 x 1 palette bitmap whose colour i is (red 255 - i, green 2i, blue i).
Bytes paletteBitmap(std::uint32_t colours = 236) {
    // The tests look only at the colour table, so a single pixel of index 0 is enough. The default
    // of 236 colours leaves the last 20 of the 256 palette entries without a source.
    return bitmap(1, 1, 8, colours, false, [](int, int) { return std::uint8_t{0}; });
}

class FrameSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::addResource(ResourceType::Bitmap, ResourceName::number(PaletteBitmapId), paletteBitmap());
    }
};

TEST_F(FrameSurfaceTest, PresentsTheVisible421ColumnsThroughThePaletteBitmapsColours) {
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    ASSERT_TRUE(surface.initialised);
    // Fills the hidden columns too, so that a hidden column showing up in the picture could be
    // told from the sprite's 9.
    surface.fillRect(0, 0, FrameStride, FrameHeight, 5);
    Image sprite(24, 1);
    sprite.fillRect(0, 0, 24, 1, 9);
    surface.blit(sprite, 420, 0);  // writes columns 420 to 423; only 420 is shown
    surface.present();

    ASSERT_EQ(headless::presentCount(), 1u);
    const auto& frame = headless::lastFrame();
    ASSERT_EQ(frame.width, FrameWidth);
    ASSERT_EQ(frame.height, FrameHeight);
    EXPECT_EQ(frame.indices[419], 5);
    EXPECT_EQ(frame.indices[420], 9);
    // The presented rows are packed at 421 pixels. Had the hidden columns been copied along, this
    // would be column 421 of the first row and hold 9.
    EXPECT_EQ(frame.indices[421], 5);  // the first pixel of the second row
    EXPECT_EQ(surface.pixel(423, 0), 9);
    EXPECT_EQ(frame.colours[5].red, 250);
    EXPECT_EQ(frame.colours[5].green, 10);
    EXPECT_EQ(frame.colours[5].blue, 5);
    EXPECT_EQ(frame.colours[236].red, 0);  // beyond the 236 colours of the bitmap
}

TEST_F(FrameSurfaceTest, HeaderAndLogicalPaletteDescribeATopDown8BitFrame) {
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    const BitmapHeader& header = surface.bitmapInfo.header;
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 421);
    // A negative height marks a bitmap whose first row is the top one; a positive one would show
    // the frame upside down.
    EXPECT_EQ(header.height, -271);
    EXPECT_EQ(header.bitCount, 8);
    EXPECT_EQ(header.clrUsed, 256u);
    EXPECT_EQ(header.clrImportant, 256u);
    EXPECT_EQ(surface.logPalette.version, 0x300);
    EXPECT_EQ(surface.logPalette.entryCount, 256);
    // Entry 1 is red 255 - 1, green 2 and blue 1; the fourth byte of an entry holds its flags.
    EXPECT_EQ(surface.logPalette.entries[1][0], 254);
    EXPECT_EQ(surface.logPalette.entries[1][1], 2);
    EXPECT_EQ(surface.logPalette.entries[1][2], 1);
    EXPECT_EQ(surface.logPalette.entries[200][3], LogPalette::NoCollapse);
    EXPECT_TRUE(surface.externalPixels);
}

// Drawing and presenting this early must be harmless, and the request must stay set, or the
// palette change would be lost.
TEST_F(FrameSurfaceTest, BeforeInitialiseNothingIsShownOrDrawnAndThePaletteRequestWaits) {
    FrameSurface surface(FrameStride, FrameHeight);
    paletteRequested = true;
    Image sprite(4, 4);
    surface.blit(sprite, 0, 0);
    surface.fillRect(0, 0, 10, 10, 3);
    surface.present();
    EXPECT_EQ(headless::presentCount(), 0u);
    EXPECT_TRUE(paletteRequested);
}

TEST_F(FrameSurfaceTest, APaletteRequestIsServedByTheNextPresentOnly) {
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    // Counted after initialise, so that whatever set-up realises is left out of the sums below.
    const int afterSetUp = headless::paletteRealisations();
    paletteRequested = true;
    surface.present();
    EXPECT_FALSE(paletteRequested);
    EXPECT_EQ(headless::paletteRealisations(), afterSetUp + 1);
    surface.present();
    EXPECT_EQ(headless::paletteRealisations(), afterSetUp + 1);
}

TEST_F(FrameSurfaceTest, AMissingPaletteBitmapIsTriedAgainOnTheNextFrame) {
    // Drops the bitmap that SetUp registered, so that the first initialise finds none.
    headless::reset();
    headless::hideResource(ResourceType::Bitmap, PaletteBitmapId);
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    EXPECT_FALSE(surface.initialised);
    headless::addResource(ResourceType::Bitmap, ResourceName::number(PaletteBitmapId), paletteBitmap());
    surface.initialise();
    EXPECT_TRUE(surface.initialised);
}

TEST_F(FrameSurfaceTest, AnUnreadablePaletteBitmapIsReportedAndLeavesTheColoursBlack) {
    headless::addResource(ResourceType::Bitmap, ResourceName::number(PaletteBitmapId), {}, false);
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    ASSERT_EQ(headless::debugLines().size(), 1u);
    EXPECT_EQ(headless::debugLines()[0], "lock resource failed");
    // With the readable bitmap this byte would not be zero, whichever end the colour's bytes start
    // from: entry 5 has red 250 and blue 5.
    EXPECT_EQ(surface.bitmapInfo.colours[5][2], 0);
}

TEST_F(FrameSurfaceTest, APaletteBitmapClaimingMoreColoursThanItHoldsIsRefused) {
    Bytes shortTable = paletteBitmap(16);
    // Offset 32 of the 40-byte header is the little-endian count of colours used: 0 + 1 * 256 =
    // 256. Trusting it would mean reading 1024 bytes of colours where only 64 follow.
    shortTable[32] = 0;
    shortTable[33] = 1;  // colours used: 256, but only 16 entries follow
    headless::addResource(ResourceType::Bitmap, ResourceName::number(PaletteBitmapId), shortTable);
    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    EXPECT_FALSE(surface.initialised);
}

}  // namespace

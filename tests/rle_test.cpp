/*
 * Feeds small hand-made pictures to Image and compares the size and pixels it ends up with, mostly
 * as one line of text. The bytes are registered with the headless platform under a number or a
 * file path, and Image then looks them up by that name. Three forms are covered: run-length
 * resources, the same coding in a file on disk, and bitmaps, together with the order in which the
 * loader tries them. Registered resources are shared state, and tests that use number 1 repeatedly
 * count on a later registration replacing the earlier one of the same type.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "graphics/image.h"
#include "picture_test_support.h"
#include "platform/headless/headless.h"

namespace {

using platform::ResourceName;
using platform::ResourceType;

// Ends each row with a slash, so pictures with equal pixels but different widths give different
// text. Width 0 and height 5 give five slashes and nothing else.
std::string pixelsOf(const Image& image) {
    std::string text;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) text += std::to_string(image.pixel(x, y)) + " ";
        text += "/";
    }
    return text;
}

class RleTest : public ::testing::Test {
protected:
    // Loads the stream as RCDATA 1 of the given size.
    std::string decoded(int width, int height, const Bytes& stream, const char* magic = "qvk/rle") {
        headless::addResource(ResourceType::RcData, ResourceName::number(1),
                              rleResource(width, height, stream, magic));
        Image image;
        // A text of its own, so a refused picture cannot be taken for a blank one.
        if (!image.load(ResourceName::number(1))) return "not loaded";
        return std::to_string(image.width) + "x" + std::to_string(image.height) + ": " + pixelsOf(image);
    }
};

// Runs take no notice of rows. In the 6-wide case four literals come first, then the run of 10
// fills 2 pixels of the first row, 6 of the second and 2 of the third, and four literals complete
// the 18.
TEST_F(RleTest, DecodesLiteralsAndRunsAcrossRowEnds) {
    struct Case {
        const char* what;
        int width, height;
        Bytes stream;
        std::string expected;
        const char* magic = "qvk/rle";
    };
    const Case cases[] = {
        {"literals and runs, 255 only in a run",
         3,
         2,
         {5, 0xFF, 7, 4, 0xFF, 0xFF, 1},
         "3x2: 5 7 7 /7 7 255 /"},
        {"a run of count 0 yields nothing", 2, 1, {0xFF, 9, 0, 1, 2}, "2x1: 1 2 /"},
        {"a run that ends a row is followed by the next row", 2, 2, {0xFF, 3, 2, 4, 4}, "2x2: 3 3 /4 4 /"},
        {"a run of 10 from column 4 of a 6-wide picture",
         6,
         3,
         {1, 1, 1, 1, 0xFF, 8, 10, 2, 2, 2, 2},
         "6x3: 1 1 1 1 8 8 /8 8 8 8 8 8 /8 8 2 2 2 2 /"},
        {"a picture of width 0 decodes nothing", 0, 5, {1, 2, 3}, "0x5: /////"},
        {"the magic of a resource is not compared", 1, 1, {6}, "1x1: 6 /", "NOTRLE!"},
    };
    for (const Case& c : cases) {
        // Clears the resource of the previous case, so a case cannot pass on leftovers.
        headless::reset();
        EXPECT_EQ(decoded(c.width, c.height, c.stream, c.magic), c.expected) << c.what;
    }
}

TEST_F(RleTest, FortyEightLiteralsMakeASixByEightPicture) {
    Bytes stream;
    // The values stay below 0xFF, so none of them is read as the start of a run.
    for (int i = 0; i < 48; ++i) stream.push_back(static_cast<std::uint8_t>(i));
    headless::addResource(ResourceType::RcData, ResourceName::number(1), rleResource(6, 8, stream));
    Image image;
    ASSERT_TRUE(image.load(ResourceName::number(1)));
    for (int i = 0; i < 48; ++i) EXPECT_EQ(image.pixels[i], i);
}

// All of these load successfully: a faulty stream costs pixels but not the picture.
TEST_F(RleTest, BrokenStreamsStayInsideThePictureAndLeaveTheRestBlank) {
    // Each stream would write past 2 x 2 pixels or ends before them.
    EXPECT_EQ(decoded(2, 2, {0xFF, 5, 200}), "2x2: 5 5 /5 5 /");
    // The last three literals have no pixel left to go to and are dropped.
    EXPECT_EQ(decoded(2, 2, {1, 1, 1, 1, 1, 1, 1}), "2x2: 1 1 /1 1 /");
    EXPECT_EQ(decoded(2, 2, {7}), "2x2: 7 0 /0 0 /");
    // The run lacks its length byte, so the whole record is ignored and its index 3 does not
    // appear.
    EXPECT_EQ(decoded(2, 2, {7, 0xFF, 3}), "2x2: 7 0 /0 0 /");
    EXPECT_EQ(decoded(2, 2, {}), "2x2: 0 0 /0 0 /");
}

TEST_F(RleTest, AResourceTooShortForItsSizesOrTooLargeIsNoPicture) {
    // Nine bytes hold the magic and the width but no height.
    headless::addResource(ResourceType::RcData, ResourceName::number(1),
                          Bytes{'q', 'v', 'k', '/', 'r', 'l', 'e', 0, 1});
    Image image(3, 3);
    EXPECT_FALSE(image.load(ResourceName::number(1)));
    EXPECT_EQ(image.width, 3);
    // The refused load has left both the size and the pixels alone.
    EXPECT_EQ(pixelsOf(image), "0 0 0 /0 255 0 /0 0 0 /");
    // Over four billion pixels, more than a signed 32-bit integer can count.
    EXPECT_EQ(decoded(65535, 65535, {1}), "not loaded");
}

TEST_F(RleTest, AMissingPictureLeavesTheImageAsItWas) {
    // A constructor cannot return failure, so a missing picture shows as an image of the default
    // size, 16 x 16.
    Image image(ResourceName::number(4242));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    Image framed(2, 3);
    EXPECT_FALSE(framed.load(ResourceName::named("/no/such/picture.bmp")));
    EXPECT_EQ(framed.width, 2);
    EXPECT_EQ(framed.height, 3);
}

class DiskFormTest : public RleTest {
protected:
    // The resource exists under the file's path but cannot be read, so the
    // loader reads the disk form from the file.
    std::string loadedFromFile(const Bytes& file) {
        const std::string path = writeTempFile("disk_form.qvk", file);
        headless::addResource(ResourceType::RcData, ResourceName::named(path.c_str()), {}, false);
        Image image(2, 2);
        // Calls loadRle and not load, which would go on to the bitmap attempts after a refusal.
        const bool loaded = image.loadRle(ResourceName::named(path.c_str()));
        // Removed before the result is looked at, so a refused file does not stay behind either.
        std::remove(path.c_str());
        if (!loaded) return "not loaded";
        return std::to_string(image.width) + "x" + std::to_string(image.height) + ": " + pixelsOf(image);
    }
};

// The disk form gives a pixel count and a width but no height: 6 pixels at width 3 make 2 rows.
TEST_F(DiskFormTest, ReadsPixelCountAndWidthLittleEndian) {
    EXPECT_EQ(loadedFromFile(rleDiskForm(6, 3, {5, 0xFF, 7, 4, 0xFF, 0xFF, 1})), "3x2: 5 7 7 /7 7 255 /");
}

TEST_F(DiskFormTest, RefusesAForeignMagicAPartRowAndAWidthOfZero) {
    EXPECT_EQ(loadedFromFile(rleDiskForm(6, 3, {1, 2, 3, 4, 5, 6}, "qvk/rlf")), "not loaded");
    // Seven pixels at width 3 would leave one over after two full rows.
    EXPECT_EQ(loadedFromFile(rleDiskForm(7, 3, {1, 2, 3, 4, 5, 6, 7})), "not loaded");
    EXPECT_EQ(loadedFromFile(rleDiskForm(6, 0, {1, 2, 3, 4, 5, 6})), "not loaded");
    EXPECT_EQ(loadedFromFile(rleDiskForm(-6, 3, {1, 2, 3, 4, 5, 6})), "not loaded");
    EXPECT_EQ(loadedFromFile(Bytes{'q', 'v', 'k'}), "not loaded");
}

TEST_F(DiskFormTest, AForeignMagicFallsBackToTheBmpFileOfTheSameName) {
    // A BMP file is no disk-form picture, so the loader goes on to the bitmap attempts.
    const Bytes file = bitmap(2, 1, 8, 0, true, [](int x, int) { return static_cast<std::uint8_t>(30 + x); });
    const std::string path = writeTempFile("fallback.bmp", file);
    headless::addResource(ResourceType::RcData, ResourceName::named(path.c_str()), {}, false);
    Image image;
    const bool loaded = image.load(ResourceName::named(path.c_str()));
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(pixelsOf(image), "30 31 /");
}

class BitmapTest : public RleTest {};

TEST_F(BitmapTest, ABitmapResourceIsCopiedTopRowFirstWithoutItsRowPadding) {
    // Neighbouring columns and rows get different values, so a shifted or flipped copy is noticed.
    const auto pixel = [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3) % 230); };
    headless::addResource(ResourceType::Bitmap, ResourceName::number(1),
                          bitmap(421, 3, 8, 236, false, pixel));
    Image image;
    ASSERT_TRUE(image.load(ResourceName::number(1)));
    ASSERT_EQ(image.width, 421);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 421; ++x) ASSERT_EQ(image.pixel(x, y), pixel(x, y)) << x << "," << y;
}

// The bitmap is registered first and still loses, so the type decides and not the order.
TEST_F(BitmapTest, TheRunLengthResourceWinsOverABitmapOfTheSameNumber) {
    headless::addResource(ResourceType::Bitmap, ResourceName::number(1),
                          bitmap(1, 1, 8, 0, false, [](int, int) { return std::uint8_t{9}; }));
    headless::addResource(ResourceType::RcData, ResourceName::number(1), rleResource(1, 1, {4}));
    Image image;
    ASSERT_TRUE(image.load(ResourceName::number(1)));
    EXPECT_EQ(pixelsOf(image), "4 /");
}

TEST_F(BitmapTest, ABitmapOfAnotherDepthKeepsItsSizeWithBlankPixels) {
    headless::addResource(ResourceType::Bitmap, ResourceName::number(1),
                          bitmap(3, 2, 24, 0, false, [](int, int) { return std::uint8_t{0}; }));
    Image image;
    ASSERT_TRUE(image.load(ResourceName::number(1)));
    EXPECT_EQ(pixelsOf(image), "0 0 0 /0 0 0 /");
}

TEST_F(BitmapTest, BrokenBitmapsAreNoPicture) {
    // Each broken bitmap below is a copy of this one with a single thing changed, so its refusal
    // has one cause.
    Bytes good = bitmap(4, 4, 8, 0, false, [](int, int) { return std::uint8_t{1}; });
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes compressed = good;
    compressed[16] = 1;  // run-length compressed bitmaps are not read
    Bytes zeroWidth = good;
    zeroWidth[4] = 0;
    Bytes hugeColourCount = good;
    // Sets the colour count to 65535. At four bytes a colour, that table would be far larger than
    // the resource.
    hugeColourCount[32] = 0xFF;
    hugeColourCount[33] = 0xFF;
    for (const Bytes& broken : {truncated, compressed, zeroWidth, hugeColourCount}) {
        headless::reset();
        headless::addResource(ResourceType::Bitmap, ResourceName::number(1), broken);
        Image image(2, 2);
        EXPECT_FALSE(image.load(ResourceName::number(1)));
        EXPECT_EQ(image.width, 2);
    }
}

}  // namespace

// The picture on big screens: whole-pixel scaling of the frame, the scale a
// window opens at, and the rows a present has to send again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "online/settings.h"
#include "platform/frame_changes.h"
#include "platform/frame_scaler.h"
#include "platform/headless/headless.h"
#include "platform/picture_scale.h"
#include "tests/fresh_start.h"
#include "tests/online_test_support.h"
#include "tests/program_test_support.h"

namespace {

// A 5 x 3 one-pixel checkerboard in a stride of 8; the padding is never shown.
constexpr int CheckWidth = 5;
constexpr int CheckHeight = 3;
constexpr int CheckStride = 8;
constexpr std::uint8_t Padding = 9;

std::vector<std::uint8_t> checkerboard() {
    std::vector<std::uint8_t> indices(CheckStride * CheckHeight, Padding);
    for (int y = 0; y < CheckHeight; ++y) {
        for (int x = 0; x < CheckWidth; ++x) indices[y * CheckStride + x] = (x + y) % 2 == 0 ? 1 : 2;
    }
    return indices;
}

platform::Palette testPalette() {
    platform::Palette palette{};
    palette[1] = {0xff, 0xff, 0xff};
    palette[2] = {0x10, 0x20, 0x30};
    palette[Padding] = {0xee, 0x00, 0x00};
    return palette;
}

TEST(FrameScaler, EveryPixelBecomesAWholeSquareAtEveryScale) {
    const auto indices = checkerboard();
    const platform::FrameView frame{indices.data(), CheckStride, CheckWidth, CheckHeight};
    const platform::PixelTable table = platform::makePixelTable(testPalette(), {});
    for (const int scale : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(scale);
        // One spare column and row around the picture shows any write outside it.
        const int width = CheckWidth * scale;
        const std::size_t stride = width + 1;
        constexpr std::uint32_t Untouched = 0xdeadbeef;
        std::vector<std::uint32_t> out(stride * (CheckHeight * scale + 1), Untouched);
        platform::scaleRows(frame, table, scale, {out.data(), stride}, 0, CheckHeight);
        for (int y = 0; y <= CheckHeight * scale; ++y) {
            for (int x = 0; x <= width; ++x) {
                const bool inside = x < width && y < CheckHeight * scale;
                const std::uint32_t expected =
                    inside ? table[indices[y / scale * CheckStride + x / scale]] : Untouched;
                ASSERT_EQ(out[y * stride + x], expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(FrameScaler, OnlyTheAskedRowsAreWritten) {
    const auto indices = checkerboard();
    const platform::FrameView frame{indices.data(), CheckStride, CheckWidth, CheckHeight};
    const platform::PixelTable table = platform::makePixelTable(testPalette(), {});
    std::vector<std::uint32_t> out(CheckWidth * 2 * CheckHeight * 2, 0);
    platform::scaleRows(frame, table, 2, {out.data(), CheckWidth * 2}, 1, 2);
    for (int y = 0; y < CheckHeight * 2; ++y) {
        const bool written = y == 2 || y == 3;
        EXPECT_EQ(out[y * CheckWidth * 2] != 0, written) << y;
    }
}

TEST(FrameScaler, TheTableHoldsThePixelsInTheScreensLayout) {
    platform::Palette palette{};
    palette[7] = {0x12, 0x34, 0x56};
    EXPECT_EQ(platform::makePixelTable(palette, {16, 8, 0})[7], 0x123456u);
    EXPECT_EQ(platform::makePixelTable(palette, {0, 8, 16})[7], 0x563412u);
    EXPECT_EQ(platform::makePixelTable(palette, {})[0], 0u);
}

// Every way of looking up this processor has gives the plain code's pixels, for
// every index, every row length up to two AVX-512 steps and beyond, every
// alignment of the output, with all four bytes of an entry in use or one unused,
// and writes nothing past the row.
TEST(FrameScaler, EveryWayOfLookingUpGivesTheSamePixels) {
    platform::PixelTable allBytes{};
    platform::PixelTable threeBytes{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        allBytes[i] = i * 2654435761u;
        threeBytes[i] = allBytes[i] & 0x00ffffffu;
    }
    std::vector<std::uint8_t> row(600);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 167 + i / 256);
    constexpr std::uint32_t Untouched = 0xdeadbeef;
    for (const platform::PixelTable* table : {&allBytes, &threeBytes}) {
        std::vector<std::uint32_t> expected(row.size());
        platform::RowLookup(*table, platform::LookupWay::Plain)(row.data(), static_cast<int>(row.size()),
                                                                expected.data());
        for (const platform::LookupWay way : platform::lookupWays()) {
            const platform::RowLookup lookUp(*table, way);
            for (const int width : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 129, 421, 600}) {
                for (int offset = 0; offset < 16; offset += 5) {
                    SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", width " << width
                                                    << ", offset " << offset);
                    std::vector<std::uint32_t> out(row.size() + 32, Untouched);
                    lookUp(row.data(), width, out.data() + offset);
                    for (int x = 0; x < offset; ++x) ASSERT_EQ(out[x], Untouched);
                    for (int x = 0; x < width; ++x) ASSERT_EQ(out[offset + x], expected[x]) << x;
                    ASSERT_EQ(out[offset + width], Untouched);
                }
            }
        }
    }
}

TEST(PictureScale, TheWindowOpensAtTheLargestScaleThatTakesTwoThirdsOfTheScreen) {
    struct Case {
        int screenWidth, screenHeight, scale;
    } const cases[] = {
        {1024, 768, 1},  {1280, 1024, 2}, {1920, 1080, 2},
        {2560, 1440, 3}, {3840, 2160, 4}, {7680, 4320, 8},  // no further than the largest scale
        {640, 480, 1},                                      // too small for any: the picture is clipped
        {1080, 1920, 2},                                    // a screen on its side: the width decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::openingScale(c.screenWidth, c.screenHeight, 421, 293), c.scale)
            << c.screenWidth << " x " << c.screenHeight;
    }
}

TEST(PictureScale, AnAreaBetweenTwoScalesTakesTheSmaller) {
    EXPECT_EQ(platform::fittingScale(421, 271, 421, 271), 1);
    EXPECT_EQ(platform::fittingScale(1262, 812, 421, 271), 2);  // one pixel short of 3 both ways
    EXPECT_EQ(platform::fittingScale(2000, 813, 421, 271), 3);  // the height decides
    EXPECT_EQ(platform::fittingScale(3840, 2072, 421, 271), 7);
    EXPECT_EQ(platform::fittingScale(300, 200, 421, 271), 1);
}

TEST(FrameChanges, OnlyChangedRowsAreSentAndNothingWhenNothingChanged) {
    using Band = platform::FrameChanges::Band;
    auto indices = checkerboard();
    indices.resize(CheckStride * 9, 1);  // nine rows
    const platform::FrameView frame{indices.data(), CheckStride, CheckWidth, 9};
    platform::Palette palette = testPalette();
    platform::FrameChanges changes;

    const auto bandsOf = [&] {
        std::vector<std::pair<int, int>> bands;
        for (const Band& band : changes.update(frame, palette)) bands.emplace_back(band.first, band.end);
        return bands;
    };
    using Bands = std::vector<std::pair<int, int>>;
    EXPECT_EQ(bandsOf(), (Bands{{0, 9}}));
    EXPECT_EQ(bandsOf(), Bands{});

    indices[3 * CheckStride + 4] = 5;
    indices[4 * CheckStride] = 5;
    indices[8 * CheckStride + 2] = 5;
    indices[6 * CheckStride + CheckWidth] = 5;  // padding is not part of the picture
    EXPECT_EQ(bandsOf(), (Bands{{3, 5}, {8, 9}}));
    EXPECT_EQ(bandsOf(), Bands{});

    palette[200] = {1, 2, 3};  // new colours repaint everything, even unused ones
    EXPECT_EQ(bandsOf(), (Bands{{0, 9}}));
    changes.forget();
    EXPECT_EQ(bandsOf(), (Bands{{0, 9}}));
}

class ScaledWindowTest : public ProgramTest {
protected:
    // Runs the program to its third frame with FROSTO_SCALE set to `scale` and
    // returns the window's picture then, beside the frame it shows.
    headless::ScreenPicture pictureWith(const char* scale, headless::PresentedFrame& frame) {
        onlinetest::ScopedSetting variable("FROSTO_SCALE", scale);
        EXPECT_TRUE(onlinetest::reloadSettings());
        headless::ScreenPicture picture;
        ProgramScript script;
        script.then(3, [&] {
            picture = headless::screenPicture();
            frame = headless::lastFrame();
            headless::postCloseRequest();
        });
        EXPECT_EQ(run(script), 0);
        return picture;
    }
};

TEST_F(ScaledWindowTest, TheOpeningPictureIsTheFrameWithEveryPixelRepeated) {
    struct Case {
        const char* setting;
        int screenWidth, screenHeight, scale;
        bool clamped;
    } const cases[] = {
        {"auto", 1920, 1080, 2, false}, {"auto", 3840, 2160, 4, false},
        {"2", 1024, 768, 2, false},  // asked for, it is given when the window fits the screen
        {"5", 1366, 768, 2, true},   // and else the largest that fits, said in one line
        {"1", 3840, 2160, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + std::string(" on ") + std::to_string(c.screenHeight));
        startFresh();
        headless::setScreenSize(c.screenWidth, c.screenHeight);
        headless::PresentedFrame frame;
        const headless::ScreenPicture picture = pictureWith(c.setting, frame);
        ASSERT_EQ(headless::windowScale(), c.scale);
        const auto& lines = headless::debugLines();
        const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("FROSTO_SCALE=", 0) == 0;
        });
        EXPECT_EQ(said, c.clamped ? 1 : 0);
        ASSERT_EQ(picture.width, 421 * c.scale);
        ASSERT_EQ(picture.height, 271 * c.scale);
        ASSERT_EQ(frame.width, 421);  // the frames themselves stay the game's size
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const platform::Rgb colour = frame.colours[frame.indices[y / c.scale * 421 + x / c.scale]];
                const std::uint32_t expected =
                    static_cast<std::uint32_t>(colour.red) << 16 | colour.green << 8 | colour.blue;
                ASSERT_EQ(picture.pixels[y * picture.width + x], expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST(ScaleSetting, WholeScalesFromOneToEightOrAuto) {
    struct Case {
        const char* value;
        int scale;  // -1: refused
    } const cases[] = {
        {"auto", 0}, {"1", 1},   {"4", 4},   {"8", 8},     {"", -1},   {"0", -1},   {"9", -1},
        {"10", -1},  {"2x", -1}, {" 2", -1}, {"AUTO", -1}, {"-1", -1}, {"1.5", -1},
    };
    for (const Case& c : cases) {
        onlinetest::ScopedSetting variable("FROSTO_SCALE", c.value);
        std::string error;
        const bool loaded = loadSettings(error);
        if (c.scale >= 0) {
            ASSERT_TRUE(loaded) << c.value << ": " << error;
            EXPECT_EQ(settings().scale, c.scale) << c.value;
        } else {
            EXPECT_FALSE(loaded) << c.value;
            EXPECT_EQ(error, "FROSTO_SCALE must be a whole number from 1 to 8, or auto") << c.value;
        }
    }
    onlinetest::ScopedSetting unset("FROSTO_SCALE", nullptr);
    ASSERT_TRUE(onlinetest::reloadSettings());
    EXPECT_EQ(settings().scale, 0);
}

}  // namespace

// The generated resources as the game finds them in the executable: every
// picture at its size in the run-length form, the playfield's walls against the
// maze's corridors, the palette bitmap and the three sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/frame_surface.h"
#include "graphics/image.h"
#include "graphics/resource_ids.h"
#include "platform/embedded_resources.h"
#include "platform/headless/headless.h"
#include "tools/asset_generator/playfield_colours.h"
#include "world/maze.h"
#include "world/maze_segments.h"

namespace {

using platform::ResourceName;
using platform::ResourceType;

// A picture's resource number and the size its header must give. Width times height is also the
// number of pixels its stream has to yield.
struct PictureSize {
    int id;
    int width;
    int height;
};

// Two tests read this table: one takes the numbers as the full list of pictures, the other checks
// the sizes. A new picture in the executable needs a row here, or the comparison of the two sets
// fails. The digit 4 differs from the other digits in size.
constexpr PictureSize Pictures[] = {
    {BackgroundPicture, 421, 271},
    {DigitPictures[0], 6, 8},
    {DigitPictures[1], 6, 8},
    {DigitPictures[2], 6, 8},
    {DigitPictures[3], 6, 8},
    {DigitPictures[4], 7, 9},
    {DigitPictures[5], 6, 8},
    {DigitPictures[6], 6, 8},
    {DigitPictures[7], 6, 8},
    {DigitPictures[8], 6, 8},
    {DigitPictures[9], 6, 8},
    {DotPicture, 6, 6},
    {PillPicture, 18, 18},
    {PenguinPictures[0], 24, 24},
    {PenguinPictures[1], 24, 24},
    {PenguinPictures[2], 24, 24},
    {PenguinPictures[3], 24, 24},
    {ButterflyPictures[0], 17, 11},
    {ButterflyPictures[1], 17, 11},
    {ButterflyPictures[2], 17, 11},
    {ButterflyPictures[3], 17, 11},
    {GameOverPicture, 156, 14},
    {CourseBannerPictures[0], 265, 10},
    {CourseBannerPictures[1], 265, 10},
    {CourseBannerPictures[2], 265, 10},
    {CourseBannerPictures[3], 265, 10},
    {CourseBannerPictures[4], 265, 10},
    {CourseBannerPictures[5], 265, 10},
    {CourseBannerPictures[6], 265, 10},
    {CourseBannerPictures[7], 265, 10},
    {CourseBannerPictures[8], 265, 10},
};

// A failed lookup is a non-fatal failure and the function still returns, so callers assert the
// size of the result before they read its bytes.
platform::ResourceBytes resource(ResourceType type, int id) {
    platform::ResourceBytes bytes;
    EXPECT_EQ(platform::findResource(type, ResourceName::number(id), bytes), platform::ResourceLookup::Found)
        << "resource " << id;
    return bytes;
}

// The sizes in a picture's header have the high byte first: the bytes 1 and 165 give 256 + 165 =
// 421.
int bigEndian16(const std::uint8_t* p) {
    return p[0] << 8 | p[1];
}
// Bitmap and sound headers have the low byte first, the reverse of the picture header: 0x40, 0x1F
// gives 0x1F40 = 8000.
std::uint32_t little16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}
// The halves are already unsigned 32-bit values, so shifting the upper one by 16 cannot run into a
// sign bit.
std::uint32_t little32(const std::uint8_t* p) {
    return little16(p) | little16(p + 2) << 16;
}

// Walks a run-length stream record by record, as the decoder reads it.
struct StreamWalk {
    // Palette indices, row after row. A last run is stored whole, so there can be more of them
    // than were asked for.
    std::vector<std::uint8_t> pixels;
    // Stays 0 when the walk returns early at an incomplete run; cutShort reports that case.
    std::size_t bytesLeftOver = 0;
    bool runCrossesEnd = false;
    bool cutShort = false;
    // Records that can be decoded but break the packing rules checked here, each with its byte
    // offset.
    std::vector<std::string> encodingFaults;
};

// Decodes until count pixels are there or the bytes run out. A byte other than 0xFF is one pixel;
// 0xFF starts a record of three bytes: marker, index, length. With a count of 5, the bytes 5,
// 0xFF, 7, 4 give 5 7 7 7 7.
StreamWalk walk(const std::uint8_t* stream, std::size_t size, std::size_t count) {
    StreamWalk result;
    std::size_t j = 0;
    int literalIndex = -1;
    int literalRepeats = 0;
    int runIndex = -1;  // the index of the record just before, when it was a run
    std::size_t runLength = 0;
    while (result.pixels.size() < count && j < size) {
        const std::string at = " at byte " + std::to_string(j);
        if (stream[j] != 0xFF) {
            literalRepeats = stream[j] == literalIndex ? literalRepeats + 1 : 1;
            literalIndex = stream[j];
            // Four equal literals take four bytes where a run takes three. Testing for exactly 4
            // reports a longer stretch once.
            if (literalRepeats == 4) result.encodingFaults.push_back("4 equal literals" + at);
            if (stream[j] == runIndex)
                result.encodingFaults.push_back("a rest of fewer than 4 after a run" + at);
            // A literal separates runs, so a later run of the same index does not count as a split
            // stretch.
            runIndex = -1;
            result.pixels.push_back(stream[j++]);
            continue;
        }
        // The marker needs two more bytes. Without this check the reads below would pass the end
        // of the stream.
        if (size - j < 3) {
            result.cutShort = true;
            return result;
        }
        const std::uint8_t index = stream[j + 1];
        const std::size_t n = stream[j + 2];
        // A run is the one way to write index 255, since a literal 0xFF is the marker. It still
        // counts as a fault here, because the pictures use no index above TransparentIndex.
        if (index == 0xFF) result.encodingFaults.push_back("a run of index 255" + at);
        if (n < 4) result.encodingFaults.push_back("a run of " + std::to_string(n) + at);
        // A stretch goes on in a second run only after a full one (or one that gave
        // up a few pixels so that the rest is a run of 4 or more).
        if (index == runIndex && runLength < 252)
            result.encodingFaults.push_back("a stretch split early" + at);
        // Compared before the insertion, while the size still tells how much room is left.
        if (result.pixels.size() + n > count) result.runCrossesEnd = true;
        result.pixels.insert(result.pixels.end(), n, index);
        literalIndex = -1;
        runIndex = index;
        // The next record needs this length. One byte counts to 255, so 256 equal pixels have to
        // be split, and 252 + 4 keeps the second run at 4. That makes 252 the shortest first run
        // accepted; 255 + 1 would leave a rest that is too short.
        runLength = n;
        j += 3;
    }
    // The loop ends for either of two reasons: too few pixels means the stream ran out, while
    // bytes beyond j mean it was longer than the picture.
    result.cutShort = result.pixels.size() < count;
    result.bytesLeftOver = size - j;
    return result;
}

// Comparing whole sets catches a missing resource as well as an extra one, whatever the order of
// the table.
TEST(GeneratedResources, AreExactlyThePicturesPaletteAndSoundsOfTheGame) {
    std::set<std::pair<ResourceType, int>> found;
    for (std::size_t i = 0; i < platform::embedded::tableSize; ++i) {
        const auto& entry = platform::embedded::table[i];
        if (entry.type == ResourceType::RcData || entry.type == ResourceType::Bitmap ||
            entry.type == ResourceType::Wave) {
            found.emplace(entry.type, entry.id);
        }
    }
    // The icon file has the same type as the pictures but is not one of them, so it is named here
    // and not in Pictures.
    std::set<std::pair<ResourceType, int>> expected = {
        {ResourceType::RcData, platform::embedded::WindowIconFile},
        {ResourceType::Bitmap, PaletteBitmapId},
        {ResourceType::Wave, DeathSound},
        {ResourceType::Wave, EatSound},
        {ResourceType::Wave, StartJingle}};
    for (const PictureSize& picture : Pictures) expected.emplace(ResourceType::RcData, picture.id);
    EXPECT_EQ(found, expected);
}

// Reads every stream twice, with walk and with the game's Image, and compares the pixels. The walk
// also sees what a loaded image cannot show, such as bytes left over or poor packing.
TEST(GeneratedResources, EveryPictureDecodesToItsSizeWithNothingLeftOver) {
    headless::reset();
    for (const PictureSize& size : Pictures) {
        SCOPED_TRACE("RCDATA " + std::to_string(size.id));
        const platform::ResourceBytes bytes = resource(ResourceType::RcData, size.id);
        // The header takes 11 bytes: 7 of magic and 2 each for width and height. In a shorter
        // resource the subtraction of 11 below would wrap round to a huge size.
        ASSERT_GE(bytes.size, 11u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data), 7), "qvk/rle");
        EXPECT_EQ(bigEndian16(bytes.data + 7), size.width);
        EXPECT_EQ(bigEndian16(bytes.data + 9), size.height);

        // The cast makes the product a size_t, as walk expects; the background gives 421 x 271 =
        // 114091.
        const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
        const StreamWalk stream = walk(bytes.data + 11, bytes.size - 11, count);
        EXPECT_FALSE(stream.cutShort);
        EXPECT_FALSE(stream.runCrossesEnd);
        EXPECT_EQ(stream.bytesLeftOver, 0u);
        EXPECT_TRUE(stream.encodingFaults.empty()) << stream.encodingFaults.front();

        Image image;
        ASSERT_TRUE(image.load(ResourceName::number(size.id)));
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        // This form of std::equal takes its length from the first range alone, so the image's size
        // is asserted beforehand.
        EXPECT_TRUE(std::equal(stream.pixels.begin(), stream.pixels.end(), image.pixels));

        // Only palette colours and, outside the playfield, the transparent background.
        const std::uint8_t highest = size.id == BackgroundPicture ? TransparentIndex - 1 : TransparentIndex;
        EXPECT_LE(*std::max_element(stream.pixels.begin(), stream.pixels.end()), highest);
        if (size.id != BackgroundPicture) {
            EXPECT_NE(std::count(stream.pixels.begin(), stream.pixels.end(), TransparentIndex), 0)
                << "sprites, digits and banners stand on the transparent index";
        }
    }
}

// Gives each test the background picture and the built maze in the same coordinates. If either is
// not ready, the fatal assertion in SetUp keeps the test body from running.
class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        ASSERT_TRUE(background.load(ResourceName::number(BackgroundPicture)));
        ASSERT_TRUE(maze.built());
    }
    // Decides by palette index, not by colour, using the generator's own rule for which indices
    // are wall.
    bool isWall(int x, int y) const { return assets::isWallIndex(background.pixel(x, y)); }

    Image background;
    Maze maze;
};

TEST_F(PlayfieldTest, EveryCorridorPixelIsFloorAndAPenguinCentredOnItTouchesNoWall) {
    // Counted so that an empty path map, for which the loops would check nothing, cannot pass.
    int corridorPixels = 0;
    for (int y = 0; y < MazeHeight; ++y) {
        for (int x = 0; x < MazeWidth; ++x) {
            if (maze.pathMap.pixel(x, y) == 0) continue;
            ++corridorPixels;
            ASSERT_FALSE(isWall(x, y)) << "corridor pixel (" << x << ", " << y << ") is wall";
            // A 24 x 24 sprite centred here covers x - 12 to x + 11; the butterfly's 17 x 11 lies inside it.
            for (int by = std::max(y - 12, 0); by <= std::min(y + 12, MazeHeight - 1); ++by) {
                // Reaches one pixel past the sprite's last column, x + 11, so the square is the
                // same on both sides. The clamping keeps it inside the picture: at x = 5 it covers
                // 0 to 17.
                for (int bx = std::max(x - 12, 0); bx <= std::min(x + 12, MazeWidth - 1); ++bx) {
                    ASSERT_FALSE(isWall(bx, by)) << "wall at (" << bx << ", " << by
                                                 << ") beside corridor pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
    EXPECT_GT(corridorPixels, 2000);
}

// The counterpart of the corridor test: that one would pass on a picture without walls, this one
// would not.
TEST_F(PlayfieldTest, BlocksBetweenTheCorridorsAreWallsAndTheTunnelsAreOpen) {
    // Whatever lies well away from every corridor line inside the maze is wall.
    auto farFromCorridors = [](int x, int y) {
        return std::all_of(PathSegments.begin(), PathSegments.end(), [&](const PathSegment& s) {
            // The distance to the segment's span, 0 inside it; min and max allow the ends in
            // either order. For a span of 100 to 200, x = 230 gives 30.
            const int dx = std::max({std::min(s.x1, s.x2) - x, x - std::max(s.x1, s.x2), 0});
            const int dy = std::max({std::min(s.y1, s.y2) - y, y - std::max(s.y1, s.y2), 0});
            // The larger distance counts, which puts a square margin round the segment. The
            // corridor test wants floor up to 12 pixels away and this one wall from 18 on; the
            // pixels between may be either.
            return std::max(dx, dy) > 17;
        });
    };
    int wallPixels = 0;
    for (int y = 0; y < 250; ++y) {
        for (int x = 0; x < 340; ++x) {
            if (!farFromCorridors(x, y)) continue;
            ++wallPixels;
            ASSERT_TRUE(isWall(x, y)) << "(" << x << ", " << y << ") should be wall";
        }
    }
    EXPECT_GT(wallPixels, 10000);
    // The wall beside the tunnels: above and below them at the edges, and none in them.
    for (const int x : {0, 356}) {
        EXPECT_TRUE(isWall(x, 100)) << x;
        EXPECT_TRUE(isWall(x, 156)) << x;
        // These rows are row 128 with 12 on either side, the same reach as the square in the
        // corridor test.
        for (int y = 116; y <= 140; ++y) EXPECT_FALSE(isWall(x, y)) << x << ", " << y;
    }
    // The panel right of the maze carries no wall.
    for (int y = 0; y < MazeHeight; ++y) {
        for (int x = 357; x < MazeWidth; ++x) ASSERT_FALSE(isWall(x, y)) << x << ", " << y;
    }
}

// Checks the raw bytes first, then the two colour tables that FrameSurface builds from them.
TEST(PaletteBitmap, HasTheHeaderAndFixedColoursTheFrameSurfaceReads) {
    headless::reset();
    const platform::ResourceBytes bytes = resource(ResourceType::Bitmap, PaletteBitmapId);
    // The header, 236 colours of four bytes, and one pixel whose row is padded to four bytes: 988
    // in all.
    ASSERT_EQ(bytes.size, 40u + 236u * 4u + 4u);
    EXPECT_EQ(little32(bytes.data), 40u);      // header size: no file header before it
    EXPECT_EQ(little32(bytes.data + 4), 1u);   // width
    EXPECT_EQ(little32(bytes.data + 8), 1u);   // height
    EXPECT_EQ(little16(bytes.data + 12), 1u);  // planes
    EXPECT_EQ(little16(bytes.data + 14), 8u);  // bits per pixel
    EXPECT_EQ(little32(bytes.data + 16), 0u);  // uncompressed
    EXPECT_EQ(little32(bytes.data + 32), 236u);

    FrameSurface surface(FrameStride, FrameHeight);
    surface.initialise();
    ASSERT_TRUE(surface.initialised);
    const struct {
        int index;
        std::uint8_t red, green, blue;
    } fixed[] = {{0, 249, 249, 250}, {186, 240, 96, 15}, {201, 255, 255, 255}, {235, 0, 0, 0}};
    for (const auto& colour : fixed) {
        SCOPED_TRACE("colour " + std::to_string(colour.index));
        const auto& entry = surface.logPalette.entries[colour.index];
        EXPECT_EQ(entry[0], colour.red);
        EXPECT_EQ(entry[1], colour.green);
        EXPECT_EQ(entry[2], colour.blue);
        // The bitmap table has blue first and the logical palette red first. Colour 186 is 240,
        // 96, 15 in one and 15, 96, 240 in the other, so swapped channels show up.
        const auto& dibColour = surface.bitmapInfo.colours[colour.index];
        EXPECT_EQ(dibColour[2], colour.red);
        EXPECT_EQ(dibColour[1], colour.green);
        EXPECT_EQ(dibColour[0], colour.blue);
    }
    // Past the 236 colours the table is empty; 236 itself is only ever transparent.
    for (int index = 236; index < 256; ++index) {
        EXPECT_EQ(surface.bitmapInfo.colours[index], (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << index;
    }
    // The walls must stand out from the floor: dark blue against near-white.
    const auto& wall = surface.logPalette.entries[assets::FirstWallIndex];
    // The sum of the three channels, which is 765 for pure white.
    EXPECT_LT(wall[0] + wall[1] + wall[2], 200);
}

TEST(Sounds, AreEightKilohertzEightBitMonoRiffFilesOfTheirLengthsAndNeverClipped) {
    headless::reset();
    const struct {
        int id;
        double seconds;
    } sounds[] = {{StartJingle, 1.25}, {EatSound, 0.44}, {DeathSound, 1.36}};
    std::set<std::vector<std::uint8_t>> distinct;
    for (const auto& sound : sounds) {
        SCOPED_TRACE("WAVE " + std::to_string(sound.id));
        const platform::ResourceBytes bytes = resource(ResourceType::Wave, sound.id);
        // The fixed part of the file: 12 bytes of RIFF header, 24 of format chunk and 8 of data
        // chunk header.
        ASSERT_GE(bytes.size, 44u);
        const std::uint8_t* p = bytes.data;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 4), "RIFF");
        // The RIFF size leaves out the tag and the size field themselves.
        EXPECT_EQ(little32(p + 4), bytes.size - 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 8), 8), "WAVEfmt ");
        EXPECT_EQ(little32(p + 16), 16u);
        EXPECT_EQ(little16(p + 20), 1u);     // PCM
        EXPECT_EQ(little16(p + 22), 1u);     // one channel
        EXPECT_EQ(little32(p + 24), 8000u);  // samples per second
        EXPECT_EQ(little32(p + 28), 8000u);  // bytes per second
        EXPECT_EQ(little16(p + 32), 1u);     // block align
        EXPECT_EQ(little16(p + 34), 8u);     // bits per sample
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 36), 4), "data");
        const std::uint32_t samples = little32(p + 40);
        // Not an equality, because a RIFF chunk of odd length is followed by a padding byte. It
        // must hold before the samples are copied below.
        ASSERT_LE(44u + samples, bytes.size);

        const double seconds = samples / 8000.0;
        // Allows 5 percent either way: 0.418 to 0.462 seconds for a sound of 0.44.
        EXPECT_NEAR(seconds, sound.seconds, sound.seconds * 0.05);
        const std::vector<std::uint8_t> wave(p + 44, p + 44 + samples);
        const auto [quietest, loudest] = std::minmax_element(wave.begin(), wave.end());
        EXPECT_GT(*quietest, 0) << "clipped below";
        EXPECT_LT(*loudest, 255) << "clipped above";
        EXPECT_GT(*loudest - *quietest, 100) << "loud enough to hear";
        // It starts and ends at rest, so it does not click.
        EXPECT_NEAR(wave.front(), 128, 2);
        // Samples of 8 bits are unsigned, so silence is 128 and not 0.
        EXPECT_NEAR(wave.back(), 128, 2);
        distinct.insert(wave);
    }
    // The set holds whole waveforms, so two sounds with the same samples would leave fewer than
    // three.
    EXPECT_EQ(distinct.size(), 3u);
}

}  // namespace

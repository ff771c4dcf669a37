// The asset generator's own parts: the run-length encoder against the game's
// decoder, and the complaints about faulty sources, which must name the file
// and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "tools/asset_generator/art_file.h"
#include "tools/asset_generator/font.h"
#include "tools/asset_generator/palette.h"
#include "tools/asset_generator/rle_encoder.h"
#include "tools/asset_generator/sound_recipe.h"
#include "tools/asset_generator/source_text.h"

namespace {

namespace fs = std::filesystem;

struct Runs {
    std::vector<int> lengths;  // of every run record
    int literals = 0;
};

// Walks the bytes after the 11-byte header: 7 of signature, 2 of width and 2 of height. 0xFF opens
// a three-byte record with the run length in its last byte; any other byte is one literal pixel.
// The two cannot be confused, because the encoder refuses pixels of index 255.
Runs recordsOf(const std::vector<std::uint8_t>& encoded) {
    Runs runs;
    for (std::size_t j = 11; j < encoded.size();) {
        if (encoded[j] == 0xFF) {
            runs.lengths.push_back(encoded[j + 2]);
            j += 3;
        } else {
            ++runs.literals;
            ++j;
        }
    }
    return runs;
}

// Every stretch length round the limits of a run: short ones stay literal, long
// ones split into runs of 255 and a last run of at least 4.
TEST(RunLengthEncoder, EveryStretchDecodesBackThroughTheGamesDecoderInRunsOf4To255) {
    // The lengths crowd round 4, 255 and 510, where filling runs greedily would leave a rest too
    // short to be a run. 256 cannot be 255 + 1, for example, so the last two runs must share it,
    // as 252 + 4 would.
    for (const int length :
         {1, 3, 4, 5, 254, 255, 256, 257, 258, 259, 260, 509, 510, 511, 512, 513, 514, 1000}) {
        SCOPED_TRACE("a stretch of " + std::to_string(length));
        // One different pixel on each side, so the stretch stands alone.
        assets::Picture picture(length + 2, 1, 7);
        picture.set(0, 0, 3);
        picture.set(length + 1, 0, 3);
        const std::vector<std::uint8_t> encoded = assets::encodeRle(picture);

        ASSERT_EQ(std::string(encoded.begin(), encoded.begin() + 7), "qvk/rle");
        // Width and height are stored high byte first: for a stretch of 1000 the width 1002 is 3
        // and 234, as 3 * 256 + 234.
        EXPECT_EQ(encoded[7] << 8 | encoded[8], length + 2);
        EXPECT_EQ(encoded[9] << 8 | encoded[10], 1);
        Image decoded(length + 2, 1);
        decoded.decodeRle(encoded.data() + 11, encoded.size() - 11, length + 2);
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), decoded.pixels));

        const Runs runs = recordsOf(encoded);
        // A run record takes three bytes, so a stretch of up to 3 pixels gains nothing from one;
        // all pixels, with the two at the sides, stay literal.
        if (length < 4) {
            EXPECT_TRUE(runs.lengths.empty());
            EXPECT_EQ(runs.literals, length + 2);
            continue;
        }
        EXPECT_EQ(runs.literals, 2);
        ASSERT_FALSE(runs.lengths.empty());
        for (const int run : runs.lengths) {
            EXPECT_GE(run, 4);
            EXPECT_LE(run, 255);
        }
        // All but the last two runs are full; none is wasted.
        for (std::size_t i = 0; i + 2 < runs.lengths.size(); ++i) EXPECT_EQ(runs.lengths[i], 255);
        // The length divided by 255, rounded up: 255 gives 1, 256 gives 2 and 511 gives 3. Keeping
        // the last run at 4 or more must not cost an extra record.
        EXPECT_EQ(runs.lengths.size(), static_cast<std::size_t>((length + 254) / 255));
    }
}

TEST(RunLengthEncoder, RunsGoOnAcrossRowsAndIndex255IsRefused) {
    assets::Picture twoRows(300, 2, 9);
    const Runs runs = recordsOf(assets::encodeRle(twoRows));
    // The 600 pixels count as one stretch, 255 + 255 + 90; runs that stopped at the row's end
    // would give 255 and 45 twice.
    EXPECT_EQ(runs.lengths, (std::vector<int>{255, 255, 90}));

    // 255 is the byte that opens a run record, so as a pixel it could not be told from one.
    assets::Picture marker(2, 2, 0);
    marker.set(1, 1, 255);
    EXPECT_THROW(assets::encodeRle(marker), std::invalid_argument);
}

// Writes small source texts to disk and reads them back through the generator's readers. Each test
// has a folder of its own name under the build directory, so equal file names in different tests
// do not clash.
class SourceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(FROSTO_BINARY_DIR) / "asset_generator_test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
    }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a reader opens it.
        std::ofstream(path) << text;
        return path;
    }
    // The message of the SourceError that `read` raises, or "" when it raises none.
    template <typename Read>
    static std::string complaint(Read read) {
        // Only SourceError is turned into text; another exception escapes and fails the test. An
        // empty result holds none of the phrases searched for, so a missing complaint fails too.
        try {
            read();
        } catch (const assets::SourceError& error) {
            return error.what();
        }
        return "";
    }

    fs::path folder;
};

TEST_F(SourceFileTest, AMalformedGridIsReportedWithItsFileAndLine) {
    const struct {
        const char* text;
        const char* where;
        const char* what;
    } cases[] = {
        {"colour . transparent\ngrid a 3 2\n...\n..\n", "art.txt:4:", "has 2 characters, not 3"},
        {"colour . transparent\ngrid a 3 2\n...\n.x.\n", "art.txt:4:", "'x' is not in the legend"},
        {"colour . transparent\ngrid a 3 3\n...\n...\n", "art.txt:2:", "needs 3 rows"},
        {"colour . nowhere\n", "art.txt:1:", "no colour is named 'nowhere'"},
        {"colour . transparent\ncolour . transparent\n", "art.txt:2:", "already in the legend"},
        {"colour . transparent\ngrid a 1 1\n.\ngrid a 1 1\n.\n", "art.txt:4:", "already defined"},
        {"colour . transparent\nmirror b a\n", "art.txt:2:", "no grid 'a'"},
        {"# a comment\n\nsquare 3\n", "art.txt:3:", "expected 'colour', 'grid'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path path = write("art.txt", c.text);
        const std::string message = complaint([&] {
            // Stands in for the palette and knows one name only, which is why 'nowhere' is turned
            // down.
            assets::readArtFile(path, [](const std::string& name, std::uint8_t& index) {
                index = 236;
                return name == "transparent";
            });
        });
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
}

TEST_F(SourceFileTest, APaletteMustGiveEveryIndexOnceAndKeepTheFixedColours) {
    auto palette = [](const std::string& changes) {
        std::string text = "ramp 0 235 grey 249 249 250  0 0 0\n";
        return text + changes;
    };
    const fs::path gap = write("gap.txt", "ramp 1 235 grey 249 249 250  0 0 0\n");
    EXPECT_NE(complaint([&] { assets::Palette::read(gap); }).find("index 0 has no colour"),
              std::string::npos);

    const fs::path twice = write("twice.txt", palette("5 1 2 3 extra\n"));
    EXPECT_NE(complaint([&] {
                  assets::Palette::read(twice);
              }).find("twice.txt:2: index 5 is already defined on line 1"),
              std::string::npos);

    // One ramp from (249, 249, 250) down to black misses orange at 186 and white at 201.
    const fs::path fixed = write("fixed.txt", palette(""));
    EXPECT_NE(complaint([&] { assets::Palette::read(fixed); }).find("index 186 must be (240, 96, 15)"),
              std::string::npos);
}

TEST_F(SourceFileTest, FontsDrawTheirOwnGlyphsAndRefuseMissingCharacters) {
    const fs::path path = write("font.txt",
                                "colour @ ink\ncolour . paper\n"
                                "grid a 2 2\n.@\n@@\n"
                                "grid ä 2 2\n@@\n@@\n"
                                "grid space 1 2\n.\n.\n");
    const assets::Font font = assets::Font::read(path);
    // The columns are a at 0 and 1, the space at 3 and ä at 5 and 6, with gaps at 2 and 4. In
    // UTF-8 ä is two bytes but must be drawn as one glyph.
    const assets::Picture text = font.draw("a ä", 186);
    ASSERT_EQ(text.width, 2 + 1 + 1 + 1 + 2);  // glyphs one pixel apart
    EXPECT_EQ(text.at(0, 0), assets::TransparentIndex);
    EXPECT_EQ(text.at(1, 0), 186);
    EXPECT_EQ(text.at(5, 0), 186);
    EXPECT_NE(complaint([&] { font.draw("b", 186); }).find("no glyph"), std::string::npos);
}

TEST_F(SourceFileTest, ASoundRecipeMustLastAsLongAsItSays) {
    const std::string head = "length 0.5\nvolume 0.5\nharmonics 1\nenvelope 0.01 0.01 0.8 0.01\n";
    const fs::path good = write("good.txt", head + "note A4 0.25\nslide A4 A5 0.2\nrest 0.05\n");
    const assets::SoundRecipe recipe = assets::readSoundRecipe(good);
    ASSERT_EQ(recipe.notes.size(), 3u);
    EXPECT_NEAR(recipe.notes[0].startHz, 440.0, 1e-9);
    EXPECT_NEAR(recipe.notes[1].endHz, 880.0, 1e-9);

    const fs::path shortTune = write("short.txt", head + "note C5 0.25\n");
    EXPECT_NE(complaint([&] { assets::readSoundRecipe(shortTune); }).find("the notes last"),
              std::string::npos);
    const fs::path badPitch = write("pitch.txt", head + "note H4 0.5\n");
    EXPECT_NE(complaint([&] { assets::readSoundRecipe(badPitch); }).find("pitch.txt:5:"), std::string::npos);
    const fs::path loud = write("loud.txt", "length 0.5\nvolume 1.0\n");
    EXPECT_NE(complaint([&] { assets::readSoundRecipe(loud); }).find("loud.txt:2:"), std::string::npos);
}

}  // namespace

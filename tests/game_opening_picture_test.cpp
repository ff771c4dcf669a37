// The picture the program opens on, rendered by the headless backend and written
// as build/<folder>/opening_picture.png for a developer to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_controller.h"
#include "game_test_support.h"
#include "tests/support/png_file.h"

namespace {

class OpeningPictureTest : public GameTest {};

TEST_F(OpeningPictureTest, TheFinishedGameAtStartShowsTheBoardTheCountersAndTheBanner) {
    GameController controller;
    controller.runFrame(nullptr);  // frame 0 is never drawn
    controller.runFrame(nullptr);
    ASSERT_EQ(headless::presentCount(), 1u);
    World& world = *controller.world;

    EXPECT_TRUE(frameShows(*world.gameOverBanner, 100, 63));
    EXPECT_TRUE(frameShows(*world.digitImages[0], 386, 95));   // score 0
    EXPECT_TRUE(frameShows(*world.digitImages[1], 386, 145));  // level 1
    for (const int x : {348, 372, 396}) EXPECT_TRUE(frameShows(*world.playerSprites[1], x, 190));
    EXPECT_TRUE(frameShows(*world.playerSprites[1], 167, 176));  // the penguin at its start, facing right
    for (const LayoutPoint& place : PillPlaces)
        EXPECT_TRUE(frameShows(*world.pillImage, place.x - 9, place.y - 9));
    EXPECT_TRUE(frameShows(*world.dotImage, 57 - 3, 30 - 3));
    EXPECT_EQ(butterflies.count(), 0);

    const std::filesystem::path picture = std::filesystem::path(FROSTO_BINARY_DIR) / "opening_picture.png";
    ASSERT_TRUE(support::writePng(headless::lastFrame(), picture.string()));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

}  // namespace

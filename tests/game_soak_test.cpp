// Long runs on the headless backend: many levels in one game and many games in one
// process. Run under AddressSanitizer, a leak or a stale object fails the test.
#include <gtest/gtest.h>

#include "app/game_controller.h"
#include "game_test_support.h"

namespace {

// Every object is in exactly the lists its kind belongs to, and nothing else is.
void expectListsConsistent() {
    ASSERT_EQ(allObjects.count(), dots.count() + pills.count() + butterflies.count() + 1);
    for (GameObject* object : membersOf<GameObject>(allObjects)) {
        ASSERT_EQ(object->listCount, object == player ? 1 : 2);
        ASSERT_FALSE(object->dead);
    }
}

class SoakTest : public WorldTest {};

TEST_F(SoakTest, TwoHundredLevelsInOneGame) {
    for (std::int32_t level = 1; level <= 200; ++level) {
        ASSERT_EQ(levelDisplay->value(), level);
        for (std::int32_t released = 1; released <= level + 1; ++released) {
            world->tick();
            ASSERT_EQ(butterflies.count(), released);
        }
        world->tick();
        ASSERT_EQ(butterflies.count(), level + 1);
        expectListsConsistent();
        for (ObjectList* list : {&dots, &pills}) eatAll(*list);
        world->tick();
        ASSERT_EQ(dots.count(), 98);
        ASSERT_EQ(pills.count(), 4);
        ASSERT_EQ(butterflies.count(), 0);
        ASSERT_EQ(allObjects.count(), 103);
    }
    EXPECT_EQ(levelDisplay->value(), 201);
    EXPECT_EQ(livesDisplay->value(), 3);
    EXPECT_FALSE(world->gameOver);
}

class ControllerSoakTest : public GameTest {};

TEST_F(ControllerSoakTest, AThousandGamesInOneProcess) {
    GameController controller;
    gameController = &controller;
    for (int game = 0; game < 1000; ++game) {
        controller.newGameRequested = true;
        holdKeys(game % 2 == 0 ? "L" : "R");
        controller.runFrame(nullptr);
        ASSERT_TRUE(controller.world);
        ASSERT_FALSE(controller.world->gameOver);
        ASSERT_EQ(scoreDisplay->value(), 5);
        controller.runFrame(nullptr);
        if (game % 10 == 0) {
            // Some games go further: a lost life, and now and then the end.
            if (game % 100 == 0) livesDisplay->set(0);
            bringOut(*membersOf<Butterfly>(butterflies).front(), player->position.x, player->position.y);
            controller.runFrame(nullptr);
            ASSERT_EQ(controller.world->gameOver, game % 100 == 0);
        }
        expectListsConsistent();
    }
    EXPECT_GT(headless::presentCount(), 1000u);
}

}  // namespace

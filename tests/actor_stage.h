// A stage for the actors without a World: the real maze and keyboard, sprites of
// the game's sizes in plain colours, a penguin and a score display, reachable
// through the process-wide pointers as in the game.
#pragma once

#include <memory>

#include "game_test_support.h"
#include "world/maze.h"

class ActorStageTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        surface = readySurface();
        for (int i = 0; i < 4; ++i) {
            penguinPictures[i] = solidSprite(24, 24, static_cast<std::uint8_t>(20 + i));
            butterflyPictures[i] = solidSprite(17, 11, static_cast<std::uint8_t>(30 + i));
            penguinSprites[i] = penguinPictures[i].get();
            butterflySprites[i] = butterflyPictures[i].get();
        }
        for (int d = 0; d < 10; ++d) digits[d] = penguinPictures[0].get();
        dotPicture = solidSprite(6, 6, 40);
        pillPicture = solidSprite(18, 18, 41);
        penguin = std::make_unique<Player>(penguinSprites, surface.get());
        penguin->input = &keyboard;
        penguin->maze = &maze;
        score = std::make_unique<CounterDisplay>(digits, surface.get());
        player = penguin.get();
        scoreDisplay = score.get();
    }

    // Puts the penguin at (x, y) with the box it has once it moves: 2 pixels in on every side.
    void placePenguin(float x, float y) {
        penguin->setSprite(penguinSprites[1]);
        penguin->inflateBox(-2);
        penguin->setPosition(x, y, 0.0f);
    }
    void steer(const std::string& keys) {
        holdKeys(keys);
        keyboard.poll();
        penguin->update();
    }
    std::unique_ptr<Butterfly> makeButterfly() {
        auto butterfly = std::make_unique<Butterfly>(butterflySprites, surface.get());
        butterfly->maze = &maze;
        return butterfly;
    }

    std::unique_ptr<FrameSurface> surface;
    Maze maze;
    Keyboard keyboard;
    std::array<std::unique_ptr<Image>, 4> penguinPictures;
    std::array<std::unique_ptr<Image>, 4> butterflyPictures;
    DirectionSprites penguinSprites{};
    DirectionSprites butterflySprites{};
    std::array<Image*, 10> digits{};
    std::unique_ptr<Image> dotPicture;
    std::unique_ptr<Image> pillPicture;
    std::unique_ptr<Player> penguin;
    std::unique_ptr<CounterDisplay> score;
};

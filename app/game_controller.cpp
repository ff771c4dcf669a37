#include "app/game_controller.h"

#include <new>

inline namespace game {
GameController* gameController = nullptr;
}  // namespace game

GameController::GameController() {
    busy = true;
    if (replaceWorld()) world->gameOver = true;
    clock.restartClock();
    busy = false;
}

bool GameController::replaceWorld() {
    // Two Worlds never exist at once: the old one goes before the new one is built.
    world.reset();
    world.reset(new (std::nothrow) World);
    if (world && world->assembled) {
        world->clock = &clock;
        return true;
    }
    // Out of memory: nothing half-built is played. Without a World the frames do
    // nothing and each one tries again.
    world.reset();
    return false;
}

void GameController::runFrame(platform::PaintContext* paint) {
    if (busy) {
        // Cannot happen on the one thread of the game; if it ever does, the running
        // frame is left alone and this one is dropped.
        platform::debugText("runFrame entered while a frame or a World build is running\n");
        return;
    }
    busy = true;
    clock.waitForFrame();
    if (newGameRequested || !world) {
        // A World lost to memory exhaustion comes back as the finished game it was at start.
        const bool startPlay = newGameRequested;
        if (replaceWorld()) {
            world->gameOver = !startPlay;
            clock.restartClock();
            newGameRequested = false;
            gameOverSeen = false;
        }
    }
    if (world) {
        world->tick();
        world->tick();
        lastFrameDrawn = clock.frameOnTime();
        if (lastFrameDrawn) world->render(paint);
        if (world->gameOver) gameOverSeen = true;
    }
    busy = false;
    clock.endFrame();
}

bool GameController::pictureStill() const {
    return world && world->gameOver && lastFrameDrawn && !newGameRequested && !world->somethingBlinks();
}

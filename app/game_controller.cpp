#include "app/game_controller.h"

#include <new>

#include "online/dealt_seed.h"

inline namespace game {
GameController* gameController = nullptr;
std::optional<Replay> watchedReplay;
}  // namespace game

GameController::GameController() {
    busy = true;
    if (replaceWorld()) world->gameOver = true;
    if (watchedReplay) startWatching();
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

void GameController::startWatching() {
    playback_ = std::make_unique<ReplayCursor>(*watchedReplay);
    if (!world) return;
    world->useSeed(watchedReplay->seed);
    world->keyboard.playback = playback_.get();
    world->gameOver = false;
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
    // A watched replay is played once, on the World it started on.
    if (!watching() && (newGameRequested || !world)) {
        // A World lost to memory exhaustion comes back as the finished game it was at start.
        const bool startPlay = newGameRequested;
        if (replaceWorld()) {
            world->gameOver = !startPlay;
            clock.restartClock();
            newGameRequested = false;
            gameOverSeen = false;
            lookingForDealtSeed_ = startPlay;
            if (startPlay) askForDealtSeed();
        }
    }
    if (world) {
        tickOnce();
        tickOnce();
        lastFrameDrawn = clock.frameOnTime();
        if (lastFrameDrawn) world->render(paint);
        if (world->gameOver) gameOverSeen = true;
    }
    busy = false;
    clock.endFrame();
}

void GameController::tickOnce() {
    if (replayOver()) return;
    if (lookingForDealtSeed_) lookingForDealtSeed_ = offerDealtSeed(*world);
    world->tick();
}

bool GameController::pictureStill() const {
    return world && (world->gameOver || replayOver()) && lastFrameDrawn && !newGameRequested &&
           !world->somethingBlinks();
}

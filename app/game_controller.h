// The one controller of the game: owns the World, drives it with the frame clock
// and carries the requests between the menu, the keys, the dialogs and the main loop.
#pragma once

#include <memory>
#include <optional>

#include "app/frame_clock.h"
#include "platform/platform.h"
#include "world/replay.h"
#include "world/world.h"

class GameController {
public:
    // Builds the first World and puts it into game over, so the program opens on
    // a finished game; with a watched replay, the World plays it instead.
    GameController();
    virtual ~GameController() = default;

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // One frame: wait for its 40 ms slot, serve a new-game request, two ticks, draw when on time.
    void runFrame(platform::PaintContext* paint);

    bool registerPromptRequested = false;
    bool newGameRequested = false;
    bool gameOverSeen = false;
    bool loginRequested = false;
    bool infoRequested = false;
    bool busy = false;  // a World is being built or a frame is running
    bool lastFrameDrawn = false;
    // The finished game, with nothing blinking, already drawn: each frame would
    // show the same picture again, until an event changes something.
    bool pictureStill() const;
    // A replay is being watched: the keys come from it, and nothing may change the game.
    bool watching() const { return playback_ != nullptr; }
    // Null only after memory ran out while a World was built; the next frame builds it again.
    std::unique_ptr<World> world;
    FrameClock clock;

private:
    bool replaceWorld();
    void startWatching();
    // One tick of the World, with the dealt seed given to it first if it has come.
    void tickOnce();
    // The watched replay has no keys left: its last frame stays on show.
    bool replayOver() const { return playback_ != nullptr && playback_->atEnd(); }

    std::unique_ptr<ReplayCursor> playback_;
    // A new game asked the service for its seed and can still take it.
    bool lookingForDealtSeed_ = false;
};

inline namespace game {
// Created, assigned and destroyed by the program entry.
extern GameController* gameController;
// The replay named on the command line, played by the program instead of a game.
extern std::optional<Replay> watchedReplay;
}  // namespace game

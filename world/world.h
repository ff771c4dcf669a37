// One game: its pictures, the frame surface, the maze, the keyboard, the counters
// on screen and the rules that belong to no single object.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "graphics/frame_surface.h"
#include "graphics/image.h"
#include "platform/platform.h"
#include "world/actors/keyboard.h"
#include "world/guarded_counter.h"
#include "world/maze.h"
#include "world/object_list.h"
#include "world/replay.h"
#include "world/resyncable_clock.h"
#include "world/still_layer.h"

class CounterDisplay;
class Player;

class World {
public:
    static constexpr std::int32_t PointsPerExtraLife = 10000;
    static constexpr std::int32_t StartLives = 3;
    static constexpr std::int32_t LastCourseLevel = 10;

    // Builds a complete game ready for its first tick. When memory runs out on the
    // way, `assembled` stays false and the World must not be played; destroying it is safe.
    World();
    virtual ~World();

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void tick();
    void render(platform::PaintContext* paint);
    // Composes the picture of the current state into the frame surface, without showing it.
    void compose();
    // True when an object's picture changes with each frame it is drawn in.
    bool somethingBlinks() const;
    // Plays this World from `seed` instead of the one it drew (a replay's).
    void useSeed(std::uint32_t seed);
    // True while the seed can still change with no change in anything the game has done.
    bool seedStillOpen() const;
    // Plays this World on the seed the service dealt, `ticket` its proof, while the
    // seed is still open; false, with nothing changed, once it is not.
    bool takeDealtSeed(std::uint32_t seed, std::string_view ticket);

    // Puts a new object into its lists by category. False when a list node cannot be
    // made; the object is then deleted here, as no list holds it.
    bool registerObject(ObjectCategory category, GameObject* object);
    // 98 dots, 4 pills, no butterfly, the penguin at its start. False when memory ran out.
    bool buildLevel();

    bool gameOver = false;
    Keyboard keyboard;
    Maze maze;
    std::array<std::unique_ptr<Image>, 10> digitImages;
    std::array<std::unique_ptr<Image>, 4> playerSprites;  // up, right, down, left
    std::array<std::unique_ptr<Image>, 4> butterflySprites;
    std::array<std::unique_ptr<Image>, 9> courseBanners;  // the levels 2 to 10
    std::unique_ptr<Image> dotImage;
    std::unique_ptr<Image> pillImage;
    std::unique_ptr<Image> gameOverBanner;
    GuardedCounter extraLifeCount;
    bool startSoundPending = false;
    std::unique_ptr<Image> background;
    bool assembled = false;
    // The game so far: the seed and the keys of every tick; its end checksum is
    // that of the picture composed when the game ended.
    Replay replay;
    // The clock that runs the frames, given by whoever plays this World; null when none does.
    ResyncableClock* clock = nullptr;

private:
    StillLayer stillLayer;

    bool assemble();
    bool loadPictures();
    bool createCounters();
    bool createPlayer();
    void awardExtraLife();
    void releaseButterfly();
    void loseLife();
    void endGame();
};

inline namespace game {
// Created and destroyed by the World; null while there is none.
extern FrameSurface* frameSurface;
extern CounterDisplay* scoreDisplay;
extern CounterDisplay* levelDisplay;
extern CounterDisplay* livesDisplay;
// Held by the object lists; the World makes it and points here.
extern Player* player;
}  // namespace game

/*
 * Runs the recorded keys through a fresh World and reads the results before that World is
 * destroyed. OpeningKey hashes the seed, then the penguin's place after each tick, so ticks must
 * reach it in order.
 */
#include "world/replay_player.h"

#include <cstring>

#include "graphics/frame_surface.h"
#include "platform/platform.h"
#include "world/actors/player.h"
#include "world/counter_display.h"
#include "world/world.h"

OpeningKey::OpeningKey(std::uint32_t seed) {
    fold(seed);
}

void OpeningKey::fold(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Taken low byte first by shifting, so the hash is the same on any byte order: 258 goes in
        // as 2, 1, 0, 0.
        const auto byte = static_cast<std::uint8_t>(value >> shift);
        hash_.add(&byte, 1);
    }
}

void OpeningKey::add(float x, float y) {
    if (moved_ && ticksLeft_ == 0) return;
    // The first place has nothing to be compared with, so it is never a move. The moving tick
    // counts itself: ticksLeft_ becomes 250 and drops to 249 in this same call.
    if (!first_ && !moved_ && (x != lastX_ || y != lastY_)) {
        moved_ = true;
        ticksLeft_ = OpeningTicks;
    }
    first_ = false;
    lastX_ = x;
    lastY_ = y;
    for (const float coordinate : {x, y}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &coordinate, sizeof bits);
        fold(bits);
    }
    if (moved_) --ticksLeft_;
}

ReplayOutcome playReplay(const Replay& replay) {
    ReplayOutcome outcome;
    World world;
    if (!world.assembled) return outcome;
    outcome.assembled = true;
    world.useSeed(replay.seed);
    ReplayCursor cursor(replay);
    world.keyboard.playback = &cursor;
    OpeningKey opening(replay.seed);
    const std::uint32_t start = platform::milliseconds();
    while (!cursor.atEnd() && !world.gameOver) {
        world.tick();
        opening.add(player->position.x, player->position.y);
    }
    outcome.pausedMs = platform::milliseconds() - start;
    outcome.ended = world.gameOver;
    outcome.score = scoreDisplay->value();
    outcome.level = levelDisplay->value();
    outcome.ticks = world.replay.tickCount;
    outcome.spareTicks = replay.tickCount - outcome.ticks;
    outcome.opening = opening.key();
    outcome.endChecksum = world.replay.endChecksum;
    // A game that ended took its checksum in World::endGame; one cut short has its last picture
    // composed here.
    if (!outcome.ended) frameSurface->initialise();
    if (!outcome.ended && frameSurface->pixels != nullptr) {
        world.compose();
        outcome.endChecksum =
            pictureChecksum(frameSurface->pixels, frameSurface->width, FrameWidth, FrameHeight);
    }
    return outcome;
}

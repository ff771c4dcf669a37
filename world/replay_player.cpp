/*
 * Ticks a fresh World on the recorded seed and keys until the keys run out or the game ends, then
 * copies the result from its counters and its own recording.
 */
#include "world/replay_player.h"

#include "platform/platform.h"
#include "world/counter_display.h"
#include "world/world.h"

ReplayOutcome playReplay(const Replay& replay) {
    ReplayOutcome outcome;
    World world;
    if (!world.assembled) return outcome;
    outcome.assembled = true;
    world.useSeed(replay.seed);
    ReplayCursor cursor(replay);
    world.keyboard.playback = &cursor;
    const std::uint32_t start = platform::milliseconds();
    while (!cursor.atEnd() && !world.gameOver) world.tick();
    outcome.pausedMs = platform::milliseconds() - start;
    outcome.ended = world.gameOver;
    // Read while `world` is alive: its destructor deletes both counters.
    outcome.score = scoreDisplay->value();
    outcome.level = levelDisplay->value();
    outcome.ticks = world.replay.tickCount;
    outcome.spareTicks = replay.tickCount - outcome.ticks;
    outcome.endChecksum = world.replay.endChecksum;
    return outcome;
}

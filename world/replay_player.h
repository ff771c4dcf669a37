// Plays a replay on a World of its own, as fast as the rules run, and tells how
// the game went: what the service checks a score against, and what a player
// watching the replay sees at the end.
#pragma once

#include <cstdint>

#include "world/replay.h"

struct ReplayOutcome {
    bool assembled = false;  // a World could be built to play it on
    bool ended = false;      // caught with no spare life left
    std::int32_t score = 0;
    std::int32_t level = 0;
    std::uint32_t ticks = 0;       // played, up to the game's end
    std::uint32_t spareTicks = 0;  // of the replay, after the game ended
    // Time the clock moved while the ticks ran: on a backend without a wall
    // clock, the length of the sounds played to their end (the death sounds).
    std::uint32_t pausedMs = 0;
    std::uint32_t endChecksum = 0;  // of the last picture, when it ended
};

ReplayOutcome playReplay(const Replay& replay);

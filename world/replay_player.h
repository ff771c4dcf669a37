// Plays a replay on a World of its own, as fast as the rules run, and tells how
// the game went: what the service checks a score against, and what a player
// watching the replay sees at the end.
#pragma once

#include <cstdint>

#include "protocol/fnv1a.h"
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
    // Of the last picture: when the game ended, or at the replay's last tick
    // when it stops during the game.
    std::uint32_t endChecksum = 0;
    std::uint64_t opening = 0;  // the game's openingKey
};

ReplayOutcome playReplay(const Replay& replay);

// What tells one game on a seed from another, however its replay was packed or
// its keys pressed: the seed and the penguin's place after every tick, up to
// OpeningTicks after it first moved (the whole game when that is shorter). The
// penguin's way decides the game: keys that move it the same way (a key held
// the way it goes anyway, or one it cannot take) make the same game. A copy cut
// short, or played on from any point past its opening, has the same opening;
// two players on one seed almost never walk the very same way in the very same
// ticks for five seconds.
constexpr std::uint32_t OpeningTicks = 250;

class OpeningKey {
public:
    explicit OpeningKey(std::uint32_t seed);
    // The penguin's place after one more tick.
    void add(float x, float y);
    std::uint64_t key() const { return hash_.hash(); }

private:
    void fold(std::uint32_t value);
    Fnv1a64 hash_;
    bool moved_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
    std::uint32_t ticksLeft_ = 0;
    bool first_ = true;
};

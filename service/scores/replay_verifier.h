// Whether a score form's replay gives its score: the service plays the replay
// again under the game's own rules, in a frosto_replay_check process of its
// own, and compares the game it gets with what the form claims.
#pragma once

#include <chrono>
#include <cstdint>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

namespace service {

struct ReplayVerdict {
    bool verified = false;
    std::string reason;      // why not, when not
    std::int32_t level = 0;  // the level the game reached, when it was played
    std::string key;     // the game's opening (OpeningKey), however it was packed: tells a game sent again
    std::string ticket;  // the seed's ticket the replay names; empty for a seed of the game's own
};

// What the score desk asks, whatever plays the replays.
class ReplayVerifier {
public:
    virtual ~ReplayVerifier() = default;
    virtual ReplayVerdict verify(const std::vector<std::uint8_t>& file, std::int32_t score,
                                 std::int32_t elapsedMs) = 0;
};

// The playing time a replay's ticks and pauses allow, and how far a form's may be
// from it: the game clock runs a frame or two ahead of the ticks at the moment the
// time is taken, the sound device holds a death sound a little longer than the
// sound is, and the player's clock may run a little fast or slow.
constexpr std::int64_t MsPerTick = 20;
constexpr std::int64_t PlayingTimeSlackMs = 2000;
constexpr std::int64_t PlayingTimeSlackPercent = 2;

// The verdict on one line of frosto_replay_check, for the form's score and time.
ReplayVerdict judgeReplay(std::string_view line, std::int32_t score, std::int32_t elapsedMs);

// Plays each replay in a process of frosto_replay_check: at most `workers` at once
// (the others wait their turn), each ended after `timeLimit` and refused then.
class ProcessReplayVerifier final : public ReplayVerifier {
public:
    ProcessReplayVerifier(std::string program, unsigned workers, std::chrono::milliseconds timeLimit);
    ReplayVerdict verify(const std::vector<std::uint8_t>& file, std::int32_t score,
                         std::int32_t elapsedMs) override;

private:
    std::string program_;
    std::counting_semaphore<1024> slots_;
    std::chrono::milliseconds timeLimit_;
};

// The frosto_replay_check that lies beside the running service.
std::string replayCheckBesideService();

}  // namespace service

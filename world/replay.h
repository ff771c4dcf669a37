// A game as it was played: the seed the World drew (or was dealt, with the
// service's ticket for it) and the keys the keyboard read in every tick, with
// the rules version it was played under and the checksum of its last picture.
// The rules are deterministic, so these replay the game exactly. Stored as a
// small binary of the game's own (see encodeReplay).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Raised whenever a change makes the same keys give another game (the rules, the
// maze, the pictures the end checksum covers): a replay names the rules it needs.
constexpr std::uint32_t RulesVersion = 1;

// The key state of one tick: one bit per key the keyboard queries.
namespace ReplayKeys {
constexpr std::uint8_t Left = 1;
constexpr std::uint8_t Right = 2;
constexpr std::uint8_t Up = 4;
constexpr std::uint8_t Down = 8;
constexpr std::uint8_t Space = 16;
constexpr std::uint8_t All = 31;
}  // namespace ReplayKeys

// The keys as the game reads them: of two opposite keys right and down win, and
// space steers nothing. What a replay records, so that keys which change nothing
// in the game make no other replay.
std::uint8_t keysTheGameReads(std::uint8_t keys);

// So many ticks in a row with the same keys.
struct KeyRun {
    std::uint8_t keys = 0;
    std::uint32_t ticks = 0;
    bool operator==(const KeyRun&) const = default;
};

struct Replay {
    std::uint32_t rulesVersion = RulesVersion;
    std::uint32_t seed = 0;
    // The service's ticket the seed came with (protocol/seed_ticket.h), as it was
    // received; empty when the game plays on a seed of its own.
    std::string ticket;
    std::vector<KeyRun> runs;
    std::uint32_t tickCount = 0;    // the ticks of all runs
    std::uint32_t endChecksum = 0;  // of the last picture composed; 0 while unknown
    bool operator==(const Replay&) const = default;

    // One more tick with `keys` held, recorded as the game reads them; none past
    // MaxReplayTicks.
    void record(std::uint8_t keys);
};

// Reads a replay's keys back, one tick at a time.
class ReplayCursor {
public:
    explicit ReplayCursor(const Replay& replay) : replay_(replay) {}
    bool atEnd() const { return run_ == replay_.runs.size(); }
    // The keys of the next tick; none past the end.
    std::uint8_t next();

private:
    const Replay& replay_;
    std::size_t run_ = 0;
    std::uint32_t tick_ = 0;
};

// Three hours of play: no game that a person plays in one go is longer, and
// playing it again costs a bounded time.
constexpr std::uint32_t MaxReplayTicks = 3 * 60 * 60 * 50;

// The binary form:
//   "FRRP"                  4 bytes, the magic
//   format version          1 byte, ReplayFormatVersion
//   rules version           unsigned LEB128
//   seed                    4 bytes, little-endian
//   ticket                  from version 2: its length as unsigned LEB128 (at
//                           most MaxSeedTicketLength), then its bytes
//   run count               unsigned LEB128
//   runs                    per run: the keys byte (bits as ReplayKeys; from
//                           version 2 only keys the game reads), then the
//                           ticks less one as unsigned LEB128
//   tick count              unsigned LEB128, the sum of the runs' ticks
//   end checksum            4 bytes, little-endian
// A LEB128 number takes at most 5 bytes and fits 32 bits. Version 1 had no
// ticket and recorded every key queried (space, both keys of a pair).
constexpr std::uint8_t ReplayFormatVersion = 2;

std::vector<std::uint8_t> encodeReplay(const Replay& replay);

// Reads the binary form strictly: false, with what is wrong in `error`, unless
// the bytes are exactly one replay of a known format version, its ticket (when
// it has one) is one for its seed, every run has at least one tick and keys the
// format holds and other keys than the run before, and the tick count agrees and
// is within MaxReplayTicks. A version 1 replay is read as the game reads its
// keys, runs that become alike joined: the same game in the form this version
// writes. The rules version is read as it stands: who plays it checks it.
bool decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay, std::string& error);

// The largest replay file read, and the most its binary form may inflate to: a
// game of MaxReplayTicks with a change of keys every tick stays well inside.
constexpr std::size_t MaxReplayFileBytes = 256 * 1024;
constexpr std::size_t MaxReplayBytes = 4 * 1024 * 1024;

// The replay file: the binary form as one zlib stream.
std::vector<std::uint8_t> packReplay(const Replay& replay);

// False, with what is wrong in `error`, unless `file` is a packed replay within the bounds.
bool unpackReplay(const std::uint8_t* file, std::size_t size, Replay& replay, std::string& error);

// FNV-1a over the visible pixels of a picture, row by row.
std::uint32_t pictureChecksum(const std::uint8_t* pixels, int stride, int width, int height);

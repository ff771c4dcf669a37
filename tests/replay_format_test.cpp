// The replay's binary form, its file and its form text: what one version writes
// every later one reads, and nothing else gets through.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "online/replay_file.h"
#include "platform/platform.h"
#include "protocol/form_text.h"
#include "tests/fresh_start.h"
#include "world/replay.h"
#include "world/replay_player.h"

namespace {

// Builds the replay that the round trip and refusal tests share. The tick with left, right and
// space is reduced to plain right, so it extends the 300 ticks before it to a run of 301. The tick
// with up and down becomes down. The last loop changes its keys every 7 ticks and goes through all
// 32 combinations of the five keys, giving many short runs.
Replay sample() {
    Replay replay;
    replay.seed = 0xdeadbeef;
    for (int i = 0; i < 300; ++i) replay.record(ReplayKeys::Right);
    replay.record(ReplayKeys::Left | ReplayKeys::Right | ReplayKeys::Space);
    replay.record(ReplayKeys::Up | ReplayKeys::Down);
    for (int i = 0; i < 2000; ++i) replay.record(static_cast<std::uint8_t>((i / 7) % 32));
    replay.endChecksum = 0x01020304;
    return replay;
}

// Drops the decoded replay, as the refusal cases need just the verdict and the error text.
bool decodes(const std::vector<std::uint8_t>& bytes, std::string& error) {
    Replay replay;
    return decodeReplay(bytes.data(), bytes.size(), replay, error);
}

// Keys are recorded as the game reads them: right and down win over their
// opposites, and space steers nothing.
TEST(ReplayFormat, RecordsRunsOfTheKeysTheGameReadsAndReadsThemBack) {
    const Replay replay = sample();
    EXPECT_EQ(replay.runs.front(), (KeyRun{ReplayKeys::Right, 301}));
    EXPECT_EQ(replay.runs[1], (KeyRun{ReplayKeys::Down, 1}));
    // 300 + 1 + 1 + 2000: joining runs loses no ticks.
    EXPECT_EQ(replay.tickCount, 2302u);
    // Keys once reduced must stay the same when reduced again, since the decoder refuses runs that
    // the game would read differently.
    for (const KeyRun& run : replay.runs) ASSERT_EQ(keysTheGameReads(run.keys), run.keys);

    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back, replay);

    ReplayCursor cursor(back);
    std::uint32_t ticks = 0;
    // The cursor hands out one tick at a time, not one run; ticks 0 to 300 are the first run of
    // 301.
    for (; !cursor.atEnd(); ++ticks) {
        const std::uint8_t keys = cursor.next();
        if (ticks <= 300) {
            ASSERT_EQ(keys, ReplayKeys::Right);
        }
    }
    EXPECT_EQ(ticks, replay.tickCount);
    // Past the end the cursor gives no keys held, so a caller that asks once too often steers
    // nothing.
    EXPECT_EQ(cursor.next(), 0);
}

// The first version's bytes, written out by hand: every later version reads
// them, with the keys as the game reads them (space and left under right gone,
// which joins the first two runs).
TEST(ReplayFormat, ReadsTheFirstVersionsBytes) {
    // Numbers of varying size carry seven bits a byte, lowest first, with the top bit set while
    // more follow. A run's length is stored less one: 0x81 0x01 is 129, so 130 ticks, then 1 means
    // 2 and 0 means 1. The total is stored as it is: 0x85 0x01 is 133. Seed and checksum take four
    // bytes each, lowest first.
    const std::vector<std::uint8_t> bytes = {
        'F',  'R',  'R',
        'P',  1,    1,
        0x17, 0,    0,
        0,    3,    ReplayKeys::Right,
        0x81, 0x01, ReplayKeys::Right | ReplayKeys::Left | ReplayKeys::Space,
        1,    0,    0,
        0x85, 0x01, 0x78,
        0x56, 0x34, 0x12};
    Replay replay;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), replay, error)) << error;
    EXPECT_EQ(replay.rulesVersion, 1u);
    EXPECT_EQ(replay.seed, 23u);
    EXPECT_TRUE(replay.ticket.empty());
    // 130 ticks of right and 2 that reduce to right make 132; the tick without keys stays a run of
    // its own.
    EXPECT_EQ(replay.runs, (std::vector<KeyRun>{{ReplayKeys::Right, 132}, {0, 1}}));
    EXPECT_EQ(replay.tickCount, 133u);
    EXPECT_EQ(replay.endChecksum, 0x12345678u);
}

// A file of the first format as the boards hold it (tests/fixtures/replay_format1.frrp,
// written by a build of that format): it plays the game it recorded, to its end.
TEST(ReplayFormat, AFirstFormatFileFromTheBoardsPlaysItsGame) {
    std::ifstream in(std::string(FROSTO_SOURCE_DIR) + "/tests/fixtures/replay_format1.frrp",
                     std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    Replay replay;
    std::string error;
    ASSERT_TRUE(unpackReplay(file.data(), file.size(), replay, error)) << error;
    // Score, lives and object lists live outside the World, so what an earlier test left there
    // must not reach this game.
    startFresh();
    const ReplayOutcome outcome = playReplay(replay);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.score, 45);
    EXPECT_EQ(outcome.ticks, replay.tickCount);
    // The checksum is that of the last picture, so it also catches a game that reaches the right
    // score and tick but looks different.
    EXPECT_EQ(outcome.endChecksum, replay.endChecksum);
}

// The second version's bytes: the ticket after the seed.
TEST(ReplayFormat, WritesTheTicketAfterTheSeed) {
    // The ticket's second field is the seed and must match the 23 (0x17) in the header. The whole
    // text is 81 characters, so its length fits in one byte.
    const std::string ticket = "t1.23.1800000000." + std::string(64, 'a');
    // Magic, version 2, rules 1, seed 23, the ticket; one run of down for 5 ticks, 5 ticks, the checksum.
    const std::string written = std::string("FRRP\x02\x01\x17\0\0\0", 10) + static_cast<char>(ticket.size()) +
                                ticket + std::string("\x01\x08\x04\x05\x12\x34\x56\x78", 8);
    // The header's zero bytes are in the string because its length, 10, was given; a plain literal
    // would have stopped at the first of them.
    const std::vector<std::uint8_t> bytes(written.begin(), written.end());
    Replay replay;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), replay, error)) << error;
    EXPECT_EQ(replay.ticket, ticket);
    EXPECT_EQ(replay.runs, (std::vector<KeyRun>{{ReplayKeys::Down, 5}}));
    EXPECT_EQ(replay.endChecksum, 0x78563412u);
    // Encoding must give back the same bytes, which pins the layout for writing as well as
    // reading.
    EXPECT_EQ(encodeReplay(replay), bytes);
}

TEST(ReplayFormat, RefusesEverythingButOneWholeReplay) {
    const std::vector<std::uint8_t> good = encodeReplay(sample());
    std::string error;
    // Tries each proper prefix, from no bytes at all to all but the last.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(decodes({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}, error)) << cut;

    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::uint8_t> tooLong = [] {
        Replay replay;
        // The two runs hold different keys and the count agrees with their sum, so the length
        // alone is at fault.
        replay.runs = {{0, MaxReplayTicks}, {1, 1}};
        replay.tickCount = MaxReplayTicks + 1;
        return encodeReplay(replay);
    }();
    const std::vector<std::uint8_t> wrongCount = [] {
        Replay replay;
        replay.record(0);
        // Recording one tick set the count to 1; this makes it disagree with the run.
        replay.tickCount = 2;
        return encodeReplay(replay);
    }();
    // Written as they stand: the encoder keeps what it is given.
    const auto withRuns = [](std::vector<KeyRun> runs) {
        Replay replay;
        replay.seed = 23;
        // Keeps the count right, so that a refusal comes from the runs themselves; it has to come
        // before the move empties them.
        for (const KeyRun& run : runs) replay.tickCount += run.ticks;
        replay.runs = std::move(runs);
        return encodeReplay(replay);
    };
    const auto withRun = [&](std::uint8_t keys) { return withRuns({{keys, 3}}); };
    const auto withTicket = [](std::string ticket) {
        Replay replay;
        replay.seed = 23;
        replay.ticket = std::move(ticket);
        return encodeReplay(replay);
    };
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // Each case names the exact error expected, so bytes refused for some other reason fail the
    // test.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"magic", changed(0, 'X'), "the magic is missing"},
        {"format version", changed(4, 3), "the replay's format version is unknown"},
        {"format version 0", changed(4, 0), "the replay's format version is unknown"},
        {"key bit", withRun(32), "a run holds an unknown key"},
        {"space", withRun(ReplayKeys::Space | ReplayKeys::Up), "a run holds keys the game does not read"},
        {"left and right", withRun(ReplayKeys::Left | ReplayKeys::Right),
         "a run holds keys the game does not read"},
        {"same keys twice", withRuns({{ReplayKeys::Up, 1}, {ReplayKeys::Up, 1}}),
         "two runs in a row hold the same keys"},
        {"ticket of another seed", withTicket("t1.24.1800000000." + std::string(64, 'a')),
         "the replay's ticket is not one for its seed"},
        {"no ticket's shape", withTicket("t1.23.1800000000." + std::string(63, 'a')),
         "the replay's ticket is not one for its seed"},
        {"ticket past its bound", withTicket(std::string(129, 't')),
         "the replay's ticket is longer than allowed"},
        {"longer than allowed", tooLong, "the replay is longer than allowed"},
        {"tick count", wrongCount, "the replay's tick count disagrees with its runs"},
        {"trailing", trailing, "the replay is followed by other bytes"},
        {"number past 32 bits",
         {'F', 'R', 'R', 'P', 1, 0xff, 0xff, 0xff, 0xff, 0x1f},
         "the replay ends in its header"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(decodes(c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(ReplayFile, PacksAndTravelsAsFormText) {
    const Replay replay = sample();
    const std::string value = replayFormValue(replay);
    // These characters pass through a form unescaped.
    EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    Replay back;
    std::string error;
    ASSERT_TRUE(readReplayFormValue(value, back, error)) << error;
    EXPECT_EQ(back, replay);
    // A value that lost its last five characters, about four bytes, must not be read as a shorter
    // game.
    EXPECT_FALSE(readReplayFormValue(value.substr(0, value.size() - 5), back, error));
}

TEST(ReplayFile, RefusesAStreamThatInflatesPastItsBound) {
    // A hundred megabytes of zeros in a file of about a hundred kilobytes.
    const std::vector<std::uint8_t> bomb = platform::compressBytes(std::vector<std::uint8_t>(100u << 20, 0));
    // The packed size is within the file bound, so the refusal has to come from inflating.
    ASSERT_LE(bomb.size(), MaxReplayFileBytes);
    Replay replay;
    std::string error;
    EXPECT_FALSE(unpackReplay(bomb.data(), bomb.size(), replay, error));
    EXPECT_EQ(error, "the replay file is damaged or inflates past its bound");
}

TEST(FormText, CarriesAnyBytesAndOnlyTheTextItMakes) {
    // Lengths 0 to 7 cover each remainder of a division by three, which decides how many
    // characters the last group takes.
    for (std::size_t length = 0; length < 8; ++length) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(0xf7 - 37 * i));
        const std::string text = encodeFormBytes(bytes);
        // Four characters for three bytes, rounded up, without padding: 1 byte gives 2 characters,
        // 2 give 3, 4 give 6.
        EXPECT_EQ(text.size(), (length * 4 + 2) / 3);
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(decodeFormBytes(text, length, back)) << text;
        EXPECT_EQ(back, bytes);
        // With no bytes, length - 1 would wrap round to the largest bound.
        if (length > 0) {
            EXPECT_FALSE(decodeFormBytes(text, length - 1, back)) << "past the bound";
        }
    }
    std::vector<std::uint8_t> bytes;
    // The bits fall into 62, 63 and 60, which are "-", "_" and "8"; the first two are where this
    // alphabet differs from ordinary base64.
    EXPECT_EQ(encodeFormBytes({0xfb, 0xff}), "-_8");
    // One character over a group of four holds too few bits for a byte; padding, escapes, "+" and
    // "/" are outside the alphabet. "AB" and "AAB" have bits set beyond their last whole byte,
    // which the encoder leaves zero, so no two texts stand for the same bytes.
    for (const char* text : {"A", "AAAAA", "AB==", "AB%3D", "A+B/", "AB", "AAB"})
        EXPECT_FALSE(decodeFormBytes(text, 100, bytes)) << text;
}

}  // namespace

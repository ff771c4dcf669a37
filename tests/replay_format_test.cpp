// The replay's binary form, its file and its form text: what one version writes
// every later one reads, and nothing else gets through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/replay_file.h"
#include "platform/platform.h"
#include "protocol/form_text.h"
#include "world/replay.h"

namespace {

Replay sample() {
    Replay replay;
    replay.seed = 0xdeadbeef;
    for (int i = 0; i < 300; ++i) replay.record(ReplayKeys::Right);
    replay.record(ReplayKeys::Left | ReplayKeys::Right);
    for (int i = 0; i < 2000; ++i) replay.record(static_cast<std::uint8_t>((i / 7) % 32));
    replay.endChecksum = 0x01020304;
    return replay;
}

bool decodes(const std::vector<std::uint8_t>& bytes, std::string& error) {
    Replay replay;
    return decodeReplay(bytes.data(), bytes.size(), replay, error);
}

TEST(ReplayFormat, RecordsRunsOfUnchangedKeysAndReadsThemBack) {
    const Replay replay = sample();
    EXPECT_EQ(replay.runs.front(), (KeyRun{ReplayKeys::Right, 300}));
    EXPECT_EQ(replay.runs[1], (KeyRun{ReplayKeys::Left | ReplayKeys::Right, 1}));
    EXPECT_EQ(replay.tickCount, 2301u);

    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back, replay);

    ReplayCursor cursor(back);
    std::uint32_t ticks = 0;
    for (; !cursor.atEnd(); ++ticks) {
        const std::uint8_t keys = cursor.next();
        if (ticks < 300) {
            ASSERT_EQ(keys, ReplayKeys::Right);
        }
        if (ticks == 300) {
            ASSERT_EQ(keys, ReplayKeys::Left | ReplayKeys::Right);
        }
    }
    EXPECT_EQ(ticks, replay.tickCount);
    EXPECT_EQ(cursor.next(), 0);
}

// The first version's bytes, written out by hand: every later version reads them.
TEST(ReplayFormat, ReadsTheFirstVersionsBytes) {
    const std::vector<std::uint8_t> bytes = {
        'F',  'R',  'R', 'P', 1,    1,    0x17, 0,    0,    0,   2, ReplayKeys::Right,
        0x81, 0x01, 0,   0,   0x83, 0x01, 0x78, 0x56, 0x34, 0x12};
    Replay replay;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes.data(), bytes.size(), replay, error)) << error;
    EXPECT_EQ(replay.rulesVersion, 1u);
    EXPECT_EQ(replay.seed, 23u);
    EXPECT_EQ(replay.runs, (std::vector<KeyRun>{{ReplayKeys::Right, 130}, {0, 1}}));
    EXPECT_EQ(replay.tickCount, 131u);
    EXPECT_EQ(replay.endChecksum, 0x12345678u);
    EXPECT_EQ(encodeReplay(replay), bytes);
    // The key the service's database keeps of it (64-bit FNV-1a of these bytes).
    EXPECT_EQ(replayKey(replay), 0x55f99cd2e81aae44u);
}

TEST(ReplayFormat, RefusesEverythingButOneWholeReplay) {
    const std::vector<std::uint8_t> good = encodeReplay(sample());
    std::string error;
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(decodes({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}, error)) << cut;

    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::vector<std::uint8_t> tooLong = [] {
        Replay replay;
        replay.runs = {{0, MaxReplayTicks}, {1, 1}};
        replay.tickCount = MaxReplayTicks + 1;
        return encodeReplay(replay);
    }();
    const std::vector<std::uint8_t> wrongCount = [] {
        Replay replay;
        replay.record(0);
        replay.tickCount = 2;
        return encodeReplay(replay);
    }();
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"magic", changed(0, 'X'), "the magic is missing"},
        {"format version", changed(4, 2), "the replay's format version is unknown"},
        {"key bit", changed(12, 32), "a run holds an unknown key"},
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
    EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    Replay back;
    std::string error;
    ASSERT_TRUE(readReplayFormValue(value, back, error)) << error;
    EXPECT_EQ(back, replay);
    EXPECT_FALSE(readReplayFormValue(value.substr(0, value.size() - 5), back, error));
}

TEST(ReplayFile, RefusesAStreamThatInflatesPastItsBound) {
    // A hundred megabytes of zeros in a file of about a hundred kilobytes.
    const std::vector<std::uint8_t> bomb = platform::compressBytes(std::vector<std::uint8_t>(100u << 20, 0));
    ASSERT_LE(bomb.size(), MaxReplayFileBytes);
    Replay replay;
    std::string error;
    EXPECT_FALSE(unpackReplay(bomb.data(), bomb.size(), replay, error));
    EXPECT_EQ(error, "the replay file is damaged or inflates past its bound");
}

TEST(FormText, CarriesAnyBytesAndOnlyTheTextItMakes) {
    for (std::size_t length = 0; length < 8; ++length) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(0xf7 - 37 * i));
        const std::string text = encodeFormBytes(bytes);
        EXPECT_EQ(text.size(), (length * 4 + 2) / 3);
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(decodeFormBytes(text, length, back)) << text;
        EXPECT_EQ(back, bytes);
        if (length > 0) {
            EXPECT_FALSE(decodeFormBytes(text, length - 1, back)) << "past the bound";
        }
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(encodeFormBytes({0xfb, 0xff}), "-_8");
    for (const char* text : {"A", "AAAAA", "AB==", "AB%3D", "A+B/", "AB", "AAB"})
        EXPECT_FALSE(decodeFormBytes(text, 100, bytes)) << text;
}

}  // namespace

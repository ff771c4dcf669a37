// The command line: the game takes no arguments, --help and --version answer
// and end the program, anything else is refused with a line that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_controller.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/fresh_start.h"
#include "world/replay.h"

namespace {

// Runs the command line reader in-process and checks its answer together with what it leaves
// behind: the text on standard output, the startup errors and the replay kept in watchedReplay.
// The tests go through this helper, which supplies the program name. That state outlives a call,
// so a test that asks more than once calls startFresh in between, and its checks then concern the
// latest call alone. Replay cases write real files first, some of them spoilt on purpose, and pass
// their paths.
CommandLineAnswer answer(std::vector<const char*> arguments) {
    // The list is a copy, so the caller's table stays as it was. No null pointer ends it, unlike
    // the argv of main; the count alone marks its end.
    arguments.insert(arguments.begin(), "frosto");
    return answerCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, NoArgumentsPlaysAndSaysNothing) {
    EXPECT_EQ(answer({}), CommandLineAnswer::Play);
    EXPECT_EQ(headless::standardOutput(), "");
    EXPECT_TRUE(headless::startupErrors().empty());
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    EXPECT_EQ(answer({"--help"}), CommandLineAnswer::Answered);
    const std::string usage = headless::standardOutput();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the usage line.
    EXPECT_EQ(usage.rfind("Usage: frosto", 0), 0u) << usage;
    EXPECT_NE(usage.find("F11"), std::string::npos) << usage;
    EXPECT_NE(usage.find("FROSTO_SCALE"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--replay FILE"), std::string::npos) << usage;

    startFresh();
    EXPECT_EQ(answer({"--version"}), CommandLineAnswer::Answered);
    EXPECT_EQ(headless::standardOutput(), "frosto " FROSTO_VERSION "\n");
    EXPECT_TRUE(headless::startupErrors().empty());
}

TEST(CommandLine, AnythingElseIsRefusedWithOneLineNamingIt) {
    const struct {
        std::vector<const char*> arguments;
        // What the error line must contain. For the empty argument it is a pair of quotes, since
        // an empty text would be found in any line; for two options together it is the first.
        const char* named;
    } cases[] = {
        {{"--replay-everything"}, "--replay-everything"},
        {{"-h"}, "-h"},
        {{"--help", "--version"}, "--help"},
        {{""}, "\"\""},
    };
    for (const auto& refused : cases) {
        startFresh();
        SCOPED_TRACE(refused.named);
        EXPECT_EQ(answer(refused.arguments), CommandLineAnswer::Refused);
        ASSERT_EQ(headless::startupErrors().size(), 1u);
        EXPECT_NE(headless::startupErrors()[0].find(refused.named), std::string::npos);
        EXPECT_EQ(headless::standardOutput(), "");
    }
}

// A replay file of the test's own, removed again at its end.
class ReplayFile {
public:
    // The path depends on the name alone, so files alive at the same time need different names.
    // The stream is a temporary that closes at the end of its statement, so the bytes are written
    // out before the constructor returns.
    ReplayFile(const char* name, const std::vector<std::uint8_t>& bytes)
        : path_(std::string(FROSTO_BINARY_DIR) + "/command_line_test_" + name + ".frrp") {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~ReplayFile() { std::filesystem::remove(path_); }
    // The pointer is good only while this object lives, so the tests keep the file in a variable
    // of their own.
    const char* path() const { return path_.c_str(); }

private:
    const std::string path_;
};

// Records 120 ticks, 40 for each of three key states. The same rules version gives an equal replay
// each time, so a test can compare what was read with a newly built one.
Replay someReplay(std::uint32_t rules) {
    Replay replay;
    replay.rulesVersion = rules;
    replay.seed = 77;
    for (std::uint8_t keys : {ReplayKeys::Right, std::uint8_t{0}, ReplayKeys::Up})
        for (int tick = 0; tick < 40; ++tick) replay.record(keys);
    replay.endChecksum = 0x1234abcd;
    return replay;
}

TEST(CommandLine, AReplayFileIsReadForTheWindowToPlay) {
    const ReplayFile file("good", packReplay(someReplay(RulesVersion)));
    EXPECT_EQ(answer({"--replay", file.path()}), CommandLineAnswer::Play);
    EXPECT_TRUE(headless::startupErrors().empty());
    ASSERT_TRUE(watchedReplay.has_value());
    EXPECT_EQ(*watchedReplay, someReplay(RulesVersion));
}

// A replay downloaded from the boards before the ticket came (the first format,
// space and both keys of a pair kept) is watched as the game it was.
TEST(CommandLine, AFirstFormatReplayFromTheBoardsIsWatched) {
    const std::string path = std::string(FROSTO_SOURCE_DIR) + "/tests/fixtures/replay_format1.frrp";
    EXPECT_EQ(answer({"--replay", path.c_str()}), CommandLineAnswer::Play);
    EXPECT_TRUE(headless::startupErrors().empty());
    ASSERT_TRUE(watchedReplay.has_value());
    EXPECT_EQ(watchedReplay->seed, 1998u);
    EXPECT_EQ(watchedReplay->tickCount, 5495u);
    EXPECT_EQ(watchedReplay->runs.front(), (KeyRun{ReplayKeys::Right, 90}));
}

TEST(CommandLine, AReplayThatCannotBeWatchedIsRefusedWithOneLineSayingWhy) {
    std::vector<std::uint8_t> cut = packReplay(someReplay(RulesVersion));
    cut.resize(cut.size() / 2);
    const ReplayFile cutFile("cut", cut);
    const ReplayFile text("text", std::vector<std::uint8_t>{'F', 'R', 'R', 'P', '\n'});
    std::vector<std::uint8_t> unmarked = encodeReplay(someReplay(RulesVersion));
    unmarked[0] = 'X';
    const ReplayFile noMagic("magic", platform::compressBytes(unmarked));
    const ReplayFile otherRules("rules", packReplay(someReplay(RulesVersion + 1)));
    const std::string missing = std::string(FROSTO_BINARY_DIR) + "/no-such-replay.frrp";
    const struct {
        std::vector<const char*> arguments;
        const char* said;
    } cases[] = {
        {{"--replay", missing.c_str()}, "cannot read the file"},
        {{"--replay", FROSTO_BINARY_DIR}, "cannot read the file"},
        {{"--replay", text.path()}, "not a replay"},
        {{"--replay", cutFile.path()}, "not a replay"},
        {{"--replay", noMagic.path()}, "not a replay"},
        {{"--replay", otherRules.path()}, "rules version"},
        {{"--replay"}, "--replay: a file is missing"},
        {{"--replay", text.path(), "b"}, "argument \"b\" after --replay FILE"},
    };
    for (const auto& refused : cases) {
        startFresh();
        SCOPED_TRACE(refused.said);
        EXPECT_EQ(answer(refused.arguments), CommandLineAnswer::Refused);
        ASSERT_EQ(headless::startupErrors().size(), 1u);
        const std::string& line = headless::startupErrors()[0];
        const std::size_t said = line.find(refused.said);
        EXPECT_NE(said, std::string::npos) << line;
        EXPECT_EQ(line.find(refused.said, said + 1), std::string::npos) << "said twice: " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_FALSE(watchedReplay.has_value());
    }
}

}  // namespace

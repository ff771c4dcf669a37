// The service's bounds on the process that plays a replay: one that never answers
// is ended at the time allowed and leaves nothing running; one that cannot be
// started refuses the replay; what it writes reaches the verdict.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "service/scores/replay_verifier.h"
#include "tests/support/temp_folder.h"

namespace service {

namespace {

constexpr const char* TooLate = "the replay was not played to its end within the time allowed";

class ReplayCheckerBoundsTest : public ::testing::Test {
protected:
    // A checker of the test's own: a shell script with these lines.
    std::string checker(const std::string& lines) {
        const auto path = folder.path() / "checker";
        std::ofstream(path) << "#!/bin/sh\n" << lines;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }

    support::TempFolder folder;
};

TEST_F(ReplayCheckerBoundsTest, ACheckerThatNeverAnswersIsEndedAtTheBoundAndLeavesNothingRunning) {
    const auto pidFile = folder.path() / "pid";
    ProcessReplayVerifier verifier(checker("echo $$ > '" + pidFile.string() + "'\nexec sleep 600\n"), 1,
                                   std::chrono::seconds(1));
    auto verdict = std::async(std::launch::async, [&] { return verifier.verify({1, 2, 3}, 250, 60000); });
    // The test's own deadline, well past the bound and well before ctest's: a verifier
    // that does not hold the bound fails here, and its checker is ended so that it returns.
    if (verdict.wait_for(std::chrono::seconds(15)) == std::future_status::timeout) {
        ADD_FAILURE() << "the checker was not ended at the bound of 1 s";
        ::kill(std::stoi(support::readWhole(pidFile)), SIGKILL);
    }
    const ReplayVerdict judged = verdict.get();
    EXPECT_FALSE(judged.verified);
    EXPECT_EQ(judged.reason, TooLate);
    const int pid = std::stoi(support::readWhole(pidFile));
    EXPECT_EQ(::kill(pid, 0), -1) << "the checker still runs";
}

TEST_F(ReplayCheckerBoundsTest, ACheckerThatCannotBeStartedRefusesTheReplay) {
    ProcessReplayVerifier verifier((folder.path() / "missing").string(), 1, std::chrono::seconds(5));
    const ReplayVerdict verdict = verifier.verify({1, 2, 3}, 250, 60000);
    EXPECT_FALSE(verdict.verified);
    EXPECT_EQ(verdict.reason, TooLate);
}

// The file goes in on standard input whole, and the one line that comes out is judged.
TEST_F(ReplayCheckerBoundsTest, TheFileGoesInWholeAndTheCheckersLineIsJudged) {
    const auto received = folder.path() / "received";
    ProcessReplayVerifier verifier(checker("cat > '" + received.string() +
                                           "'\necho 'played ended=1 score=250 level=2 ticks=3000 spare=0 "
                                           "paused=0 checksum=1 opening=00000000000000ff ticket=-'\n"),
                                   1, std::chrono::seconds(10));
    const std::vector<std::uint8_t> file(200000, 7);  // more than a pipe holds at once
    const ReplayVerdict verdict = verifier.verify(file, 250, 60000);
    EXPECT_TRUE(verdict.verified) << verdict.reason;
    EXPECT_EQ(verdict.level, 2);
    EXPECT_EQ(verdict.key, "00000000000000ff");
    EXPECT_EQ(support::readWhole(received), std::string(file.begin(), file.end()));
}

}  // namespace

}  // namespace service

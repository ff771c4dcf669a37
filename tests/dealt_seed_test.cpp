// A new game asks the service for its seed as it starts and never waits for it:
// whole runs of the program on the headless backend, the answer coming when the
// test says on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/settings.h"
#include "protocol/seed_ticket.h"
#include "tests/fresh_start.h"
#include "tests/game_test_support.h"
#include "tests/online_test_support.h"
#include "tests/program_test_support.h"
#include "tests/support/score_server.h"
#include "world/random_generator.h"

namespace {

constexpr std::uint32_t DealtSeed = 987654321;
const std::string Ticket = "t1.987654321.1767225600." + std::string(64, 'c');

// What one run showed and kept.
struct Played {
    std::vector<std::uint32_t> frames;  // the checksum of every frame shown
    std::uint32_t stateHash = 0;
    Replay replay;
    std::vector<headless::SeedRequest> requests;
    bool drawnByTheLatestTicket = false;  // the butterflies had drawn when a late ticket came
};

class DealtSeedTest : public ProgramTest {
protected:
    // F1, then the penguin runs left for a while and stands; 16 s of play in all,
    // long enough for the butterflies to roam and draw many times.
    Played play() {
        Played run;
        ProgramScript script;
        script.then(3, startGame)
            .then(5, [] { headless::setKeyHeld(platform::Key::Left, true); })
            .then(50, [] { headless::releaseAllKeys(); })
            // About 4.5 s into the game: what a ticket due later than this finds.
            .then(60, [&] { run.drawnByTheLatestTicket = randomDrawnSinceSeed(); })
            .then(280, [&] {
                run.stateHash = worldStateHash(*gameController->world);
                run.replay = gameController->world->replay;
                headless::postCloseRequest();
            });
        EXPECT_EQ(ProgramTest::run(script), 0);
        for (std::size_t i = 0; i < headless::presentCount(); ++i)
            run.frames.push_back(headless::frameChecksum(i));
        run.requests = headless::seedRequests();
        startFresh();
        return run;
    }
};

TEST_F(DealtSeedTest, ATicketBeforeTheFirstDrawSeedsTheRunningGameAndALaterOneChangesNothing) {
    const Played own = play();  // nobody answers: the game's own seed
    headless::answerSeedRequests(Ticket, 0);
    const Played dealtAtOnce = play();
    ASSERT_EQ(own.requests.size(), 1u);
    EXPECT_EQ(own.requests[0].path, SeedTicketPath);
    EXPECT_EQ(own.requests[0].host, settings().serviceHost);
    EXPECT_EQ(own.requests[0].port, settings().servicePort);
    EXPECT_TRUE(own.replay.ticket.empty());
    EXPECT_EQ(dealtAtOnce.replay.seed, DealtSeed);
    EXPECT_EQ(dealtAtOnce.replay.ticket, Ticket);
    ASSERT_NE(dealtAtOnce.frames, own.frames) << "the test's game never drew from the generator";

    struct Case {
        const char* what;
        std::string reply;
        std::uint32_t delayMs;
        bool dealt;
    } const cases[] = {
        {"a ticket in the middle of the butterflies' wait", Ticket, 3000, true},
        {"a ticket after the first draw", Ticket, 4800, false},
        {"a page that is no ticket", "<html>503</html>", 100, false},
        {"a ticket for another seed shape", "t1.0987654321.1767225600." + std::string(64, 'c'), 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::answerSeedRequests(c.reply, c.delayMs);
        const Played run = play();
        const Played& same = c.dealt ? dealtAtOnce : own;
        // Frame for frame, and rule state at the end, the game of that seed from its start.
        EXPECT_EQ(run.frames, same.frames);
        EXPECT_EQ(run.stateHash, same.stateHash);
        EXPECT_EQ(run.replay, same.replay);
        if (c.delayMs > 4000) {
            EXPECT_TRUE(run.drawnByTheLatestTicket);
        }
    }
}

TEST_F(DealtSeedTest, AServiceThatIsDownCostsTheGameNothingButItsTicket) {
    const Played own = play();
    // A port nothing listens on any more: the request goes out for real and fails.
    const std::uint16_t gone = [] {
        support::ScoreServer closed;
        return closed.port();
    }();
    const onlinetest::ScopedSetting service("FROSTO_SERVICE_HOST",
                                            ("127.0.0.1:" + std::to_string(gone)).c_str());
    ASSERT_TRUE(onlinetest::reloadSettings());
    headless::sendSeedRequests(500);
    const Played run = play();
    ASSERT_EQ(run.requests.size(), 1u);
    EXPECT_EQ(run.requests[0].port, gone);
    EXPECT_EQ(run.frames, own.frames);  // the same frames at the same moments: nothing waited
    EXPECT_EQ(run.replay, own.replay);
}

}  // namespace

// A new game asks the service for its seed as it starts and never waits for it:
// whole runs of the program on the headless backend, the answer coming when the
// test says on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/settings.h"
#include "protocol/seed_ticket.h"
#include "tests/game_seed_runs.h"

namespace {

constexpr std::uint32_t DealtSeed = 987654321;
const std::string Ticket = "t1.987654321.1767225600." + std::string(64, 'c');

TEST_F(GameSeedRequestTest, ATicketBeforeTheFirstDrawSeedsTheRunningGameAndALaterOneChangesNothing) {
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
        {"an empty answer", "", 100, false},
        {"a ticket with more after it", Ticket + std::string(200, 'c'), 100, false},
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

}  // namespace

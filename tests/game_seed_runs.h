// A whole run of the program on the headless backend in which a new game asks
// for its seed: what it showed and kept, to be held against another run.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/fresh_start.h"
#include "tests/game_test_support.h"
#include "tests/program_test_support.h"
#include "world/random_generator.h"

// What one run showed and kept.
struct Played {
    std::vector<std::uint32_t> frames;  // the checksum of every frame shown
    std::uint32_t stateHash = 0;
    Replay replay;
    std::vector<headless::SeedRequest> requests;
    bool drawnByTheLatestTicket = false;  // the butterflies had drawn when a late ticket came
};

class GameSeedRequestTest : public ProgramTest {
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

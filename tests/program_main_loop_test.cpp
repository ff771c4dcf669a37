// The program's main loop on the headless backend: the finished game at start,
// new games, the register prompt, menu commands, a blocked loop, closing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/frame_surface.h"
#include "graphics/resource_ids.h"
#include "online/registration_dialogs.h"
#include "online/settings.h"
#include "tests/fresh_start.h"
#include "tests/game_test_support.h"
#include "tests/program_test_support.h"

namespace {

TEST_F(ProgramTest, OpensOnTheFinishedGameAndF1StartsPlayAtTheNextFrame) {
    bool overAtStart = false;
    bool seenAtStart = false;
    std::uint32_t stillFrame = 0;
    bool stillAfterwards = false;
    std::size_t pressedAt = 0;
    bool playing = false;
    std::uint32_t framesOfNewGame = 0;
    std::size_t drawnOfNewGame = 0;
    int waitsWhileStill = 0;
    int waitsWhilePlaying = 0;
    ProgramScript script;
    script
        .then(2,
              [&] {
                  overAtStart = gameController->world->gameOver;
                  seenAtStart = gameController->gameOverSeen;
                  stillFrame = headless::frameChecksum(headless::presentCount() - 1);
                  waitsWhileStill = headless::eventWaits();
              })
        .then(20,
              [&] {
                  // Nothing moves in a finished game.
                  stillAfterwards = headless::frameChecksum(headless::presentCount() - 1) == stillFrame;
                  pressedAt = headless::presentCount();
                  waitsWhileStill = headless::eventWaits() - waitsWhileStill;
                  startGame();
              })
        .then(2,
              [&] {
                  playing = !gameController->world->gameOver && !gameController->gameOverSeen;
                  framesOfNewGame = gameController->clock.frameCount;
                  drawnOfNewGame = headless::presentCount() - pressedAt - 1;  // the old game drew one more
                  waitsWhilePlaying = headless::eventWaits();
              })
        .then(10, [&] {
            waitsWhilePlaying = headless::eventWaits() - waitsWhilePlaying;
            headless::postCloseRequest();
        });
    EXPECT_EQ(run(script), 0);

    EXPECT_TRUE(overAtStart);
    EXPECT_TRUE(seenAtStart);
    EXPECT_TRUE(stillAfterwards);
    // The still picture: after each of its 20 frames the loop sleeps until an event;
    // a game in play never does.
    EXPECT_EQ(waitsWhileStill, 20);
    EXPECT_EQ(waitsWhilePlaying, 0);
    EXPECT_TRUE(playing);
    // Frames 0 and 1 of the new game have run, and only frame 1 was drawn.
    EXPECT_EQ(framesOfNewGame, 2u);
    EXPECT_EQ(drawnOfNewGame, 1u);
}

TEST_F(ProgramTest, TheOpeningPictureIsShownAsSoonAsTheWindowIsUp) {
    headless::setClock(5000);
    // The loop reads the clock a few times between frames 0 and 1; a real read costs
    // nanoseconds, not the millisecond of the virtual clock's usual step.
    headless::setReadStep(0);
    std::uint32_t firstPictureAt = 0;
    ProgramScript script;
    script.then(1, [&] {
        firstPictureAt = headless::lastFrame().at;
        headless::postCloseRequest();
    });
    EXPECT_EQ(run(script), 0);
    // Not a whole 40 ms slot later: the clock starts with the window.
    EXPECT_LE(firstPictureAt - 5000, FrameClock::FirstPictureDelay + 3);
}

// ... and the menu shows it greyed while it would do nothing.
TEST_F(ProgramTest, RegisterScoreOpensTheLoginDialogOnlyAfterTheGameHasEnded) {
    std::vector<bool> choosable;  // at start, during play, after the game
    const auto note = [&choosable] { choosable.push_back(headless::menuCommandEnabled(RegisterScore)); };
    std::size_t atStart = 0;
    std::size_t duringPlay = 0;
    std::size_t afterTheGame = 0;
    // Every dialog is cancelled (a register prompt too, if the penguin ate a dot on the way).
    for (int i = 0; i < 4; ++i)
        headless::scriptDialog([](headless::ScriptedDialog& dialog) { dialog.press(2); });
    ProgramScript script;
    script
        .then(2,
              [&] {
                  note();
                  headless::postCommand(RegisterScore);  // the finished game at start, best score 0
              })
        .then(3,
              [&] {
                  atStart = dialogsOf(LoginTemplate);
                  startGame();
              })
        .then(10,
              [&] {
                  note();
                  headless::postCommand(RegisterScore);
              })
        .then(10,
              [&] {
                  duringPlay = dialogsOf(LoginTemplate);
                  endGameWithScore(0);
              })
        .then(5,
              [&] {
                  note();
                  headless::postCommand(RegisterScore);
              })
        .then(5, [&] {
            afterTheGame = dialogsOf(LoginTemplate);
            headless::postCloseRequest();
        });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(atStart, 1u);
    EXPECT_EQ(duringPlay, 1u);
    EXPECT_EQ(afterTheGame, 2u);
    EXPECT_EQ(choosable, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(headless::menuCommandEnabled(NewGame));
}

TEST_F(ProgramTest, AMinuteOnALoginGivenUpOnIsNoPlayingTime) {
    std::uint32_t gameTimeWhenOpened = 0;
    std::uint32_t gameTimeAfter = 0;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        gameTimeWhenOpened = gameController->clock.gameClockTime();
        headless::setClock(headless::clock() + 60000);
        dialog.press(2);  // Avbryt
        headless::atFrame(headless::presentCount() + 2, [&] {
            gameTimeAfter = gameController->clock.gameClockTime();
            headless::postCloseRequest();
        });
    });
    ProgramScript script;
    script.then(3, [] { headless::postCommand(RegisterScore); });
    EXPECT_EQ(run(script), 0);
    ASSERT_EQ(dialogsOf(LoginTemplate), 1u);
    EXPECT_LT(gameTimeAfter - gameTimeWhenOpened, 4 * 40u);
}

TEST_F(ProgramTest, RegisterPromptComesOncePerNewBestAndAgainOnlyForAHigherOne) {
    struct Game {
        int score;
        std::size_t promptsAfter;
    };
    const Game games[] = {{500, 1}, {300, 1}, {500, 1}, {800, 2}, {20, 2}};
    std::vector<std::size_t> prompts;
    std::vector<std::int32_t> offered;
    ProgramScript script;
    for (const Game& game : games) {
        script.then(5, startGame).then(10, [score = game.score] { endGameWithScore(score); }).then(30, [&] {
            prompts.push_back(dialogsOf(RegisterPromptTemplate));
            offered.push_back(lastOfferedBest);
        });
    }
    script.then(1, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    ASSERT_EQ(prompts.size(), std::size(games));
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        EXPECT_EQ(prompts[i], games[i].promptsAfter) << "after game " << i + 1;
    }
    EXPECT_EQ(offered, (std::vector<std::int32_t>{500, 500, 500, 800, 800}));
    for (const auto& dialog : headless::dialogs()) EXPECT_EQ(dialog.title, "Registrera");
}

// The end of a game with a new best is still picture enough to sleep on, but the
// prompt comes first: a player who touches nothing after being caught still sees it.
TEST_F(ProgramTest, TheRegisterPromptComesBeforeTheLoopSleepsOnTheFinishedGame) {
    int waitsAtTheEnd = -1;
    int waitsAtThePrompt = -1;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        waitsAtThePrompt = headless::eventWaits();
        dialog.press(2);
    });
    ProgramScript script;
    script.then(3, startGame)
        .then(10,
              [&] {
                  endGameWithScore(250);
                  waitsAtTheEnd = headless::eventWaits();
              })
        .then(10, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);
    ASSERT_EQ(dialogsOf(RegisterPromptTemplate), 1u);
    EXPECT_EQ(waitsAtThePrompt, waitsAtTheEnd);
    EXPECT_GT(headless::eventWaits(), waitsAtTheEnd) << "the finished game's picture is slept on afterwards";
}

TEST_F(ProgramTest, YesInTheRegisterPromptOpensTheLoginDialogInTheSamePass) {
    std::uint32_t framesBetween = 99;
    std::uint32_t promptFrame = 0;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        promptFrame = gameController->clock.frameCount;
        dialog.press(1);
    });
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        framesBetween = gameController->clock.frameCount - promptFrame;
        dialog.press(2);
    });
    ProgramScript script;
    script.then(3, startGame).then(10, [] { endGameWithScore(250); }).then(10, [] {
        headless::postCloseRequest();
    });
    EXPECT_EQ(run(script), 0);
    ASSERT_EQ(headless::dialogs().size(), 2u);
    EXPECT_EQ(headless::dialogs()[0].templateId, RegisterPromptTemplate);
    EXPECT_EQ(headless::dialogs()[1].templateId, LoginTemplate);
    EXPECT_EQ(framesBetween, 0u);
}

TEST_F(ProgramTest, BestScoreOfAnAbandonedGameIsOfferedAtTheEndOfTheNextWithItsOwnTime) {
    std::size_t promptsAfterAbandoning = 99;
    std::uint32_t timeOfBest = 0;
    std::uint32_t offeredElapsed = 0;
    std::int32_t offeredBest = 0;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        offeredElapsed = bestElapsedMs;
        offeredBest = bestScore.value();
        dialog.press(2);
    });
    ProgramScript script;
    script.then(3, startGame)
        .then(5, [] { scoreDisplay->set(700); })
        .then(1, [&] { timeOfBest = gameController->clock.gameClockTime(); })
        .then(200, startGame)  // abandoned, eight seconds in
        .then(5, [&] { promptsAfterAbandoning = dialogsOf(RegisterPromptTemplate); })
        .then(45, [] { endGameWithScore(100); })
        .then(10, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    EXPECT_EQ(promptsAfterAbandoning, 0u);
    EXPECT_EQ(dialogsOf(RegisterPromptTemplate), 1u);
    EXPECT_EQ(offeredBest, 700);
    // The playing time of the game that made the best score, not of the one that ended.
    EXPECT_LE(offeredElapsed, timeOfBest);
    EXPECT_GT(offeredElapsed + 100, timeOfBest);
}

// A menu held open, or a window nobody can see, stands the game still; it goes
// on with the next frame drawn, as if no time had passed.
TEST_F(ProgramTest, AHeldMenuOrAWindowOutOfSightPausesTheGameAndItGoesOnWithTheNextFrameDrawn) {
    struct Run {
        std::uint32_t framesAtPause = 0;
        std::uint32_t framesAfter = 0;
        std::uint32_t clockAtPause = 0;
        std::uint32_t clockAfter = 0;
        std::int32_t livesAfter = 0;
        std::uint32_t stateAfter = 0;
        std::uint32_t stateLater = 0;
    };
    const auto play = [this](const std::function<void()>& pause) {
        startFresh();
        Run seen;
        ProgramScript script;
        script.then(3, startGame)
            .then(20,
                  [&seen, &pause] {
                      seen.framesAtPause = gameController->clock.frameCount;
                      seen.clockAtPause = gameController->clock.gameClockTime();
                      pause();
                  })
            .then(1,
                  [&seen] {
                      seen.framesAfter = gameController->clock.frameCount;
                      seen.clockAfter = gameController->clock.gameClockTime();
                      seen.livesAfter = livesDisplay->value();
                      seen.stateAfter = worldStateHash(*gameController->world);
                  })
            .then(100, [&seen] {
                seen.stateLater = worldStateHash(*gameController->world);
                headless::postCloseRequest();
            });
        EXPECT_EQ(run(script), 0);
        return seen;
    };
    const Run free = play([] {});
    const struct {
        const char* name;
        std::function<void()> pause;
    } cases[] = {
        // The menu is served inside the look at the queue, and keeps the thread there.
        {"a menu held for 5 s", [] { headless::setClock(headless::clock() + 5000); }},
        // Fifteen seconds are enough for a butterfly to catch a penguin standing still.
        {"minimised for 15 s", [] { headless::putOutOfSight(15000); }},
    };
    for (const auto& pause : cases) {
        SCOPED_TRACE(pause.name);
        const Run paused = play(pause.pause);
        // The very next frame ran and was drawn: no frames were owed, and the game clock did not jump.
        EXPECT_EQ(paused.framesAfter - paused.framesAtPause, 1u);
        EXPECT_LT(paused.clockAfter - paused.clockAtPause, 100u);
        // Frame for frame, the game is the one that nothing interrupted.
        EXPECT_EQ(paused.livesAfter, free.livesAfter);
        EXPECT_EQ(paused.stateAfter, free.stateAfter);
        EXPECT_EQ(paused.stateLater, free.stateLater);
    }
}

TEST_F(ProgramTest, ClosingEndsTheProgramWithZeroAndNothingAfterItReachesTheGame) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"close box", [] { headless::postCloseRequest(); }},
        {"Avsluta", [] { headless::postCommand(Exit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFresh();
        ProgramScript script;
        script.then(3, startGame).then(5, [&] {
            c.close();
            // Queued behind the close: they find no controller.
            headless::postCommand(NewGame);
            headless::postCommand(GameRules);
            headless::postCommand(Exit);
            headless::postCloseRequest();
        });
        EXPECT_EQ(run(script), 0);
        EXPECT_EQ(gameController, nullptr);
        EXPECT_EQ(frameSurface, nullptr);
        EXPECT_TRUE(headless::dialogs().empty());
    }
}

TEST_F(ProgramTest, AQuitThatFindsAFrameRunningEndsTheProgramWithoutPullingTheControllerAway) {
    ProgramScript script;
    script.then(3, [] {
        // As if the quit arrived from inside a frame: the controller is marked busy.
        gameController->busy = true;
        headless::postCommand(Exit);
    });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(gameController, nullptr);  // destroyed once, at the end of the program
    const auto& lines = headless::debugLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "quit during a frame: the game ends after it"),
              lines.end());
}

TEST_F(ProgramTest, WindowIsTheGamesAndPaletteRequestsRealiseThePaletteAgain) {
    int realisedBefore = 0;
    int realisedAfter = 0;
    ProgramScript script;
    script
        .then(3,
              [&] {
                  realisedBefore = headless::paletteRealisations();
                  headless::postPaletteRequest();
              })
        .then(3, [&] {
            realisedAfter = headless::paletteRealisations();
            headless::postCloseRequest();
        });
    EXPECT_EQ(run(script), 0);
    const platform::WindowDescription& description = headless::windowDescription();
    EXPECT_STREQ(description.className, "Frosto");
    EXPECT_STREQ(description.title, "Frosto");
    EXPECT_EQ(description.menuId, GameMenu);
    EXPECT_EQ(description.clientWidth, 421);
    EXPECT_EQ(description.clientHeight, 271);
    EXPECT_GE(realisedBefore, 1);
    EXPECT_EQ(realisedAfter, realisedBefore + 1);
}

TEST_F(ProgramTest, MenuOpensTheWebPagesAndTheGameGoesOn) {
    const std::string service = "http://" + std::string(settings().serviceHost);
    const std::string sponsor = "http://" + std::string(settings().sponsorHost);
    std::uint32_t framesAtCommands = 0;
    std::uint32_t framesLater = 0;
    ProgramScript script;
    script.then(3, startGame)
        .then(5,
              [&] {
                  framesAtCommands = gameController->clock.frameCount;
                  for (const int command : {ChallengeFriends, VimmlaSite, SponsorSite})
                      headless::postCommand(command);
              })
        .then(5, [&] {
            framesLater = gameController->clock.frameCount;
            headless::postCloseRequest();
        });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(headless::openedPages(),
              (std::vector<std::string>{service + "/useradm/challenge/", service + "/", sponsor + "/"}));
    EXPECT_EQ(framesLater - framesAtCommands, 5u);
}

}  // namespace

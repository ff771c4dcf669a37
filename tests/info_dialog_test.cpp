// The information dialog as the player meets it: from the menu, over a game
// that stands still while the page is open.
#include <functional>
#include <string>

#include "app/info_texts.h"
#include "graphics/resource_ids.h"
#include "tests/fresh_start.h"
#include "tests/program_test_support.h"

namespace {

constexpr int TextField = 1000;

TEST_F(ProgramTest, EachInformationCommandShowsItsPage) {
    struct Case {
        int command;
        int selector;
    };
    const Case cases[] = {{GameRules, 0}, {CompetitionRules, 1}, {AboutVimmla, 2}};
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
            shown.push_back(dialog.text(TextField));
            dialog.press(1);
        });
    }
    ProgramScript script;
    for (const Case& c : cases) script.then(3, [command = c.command] { headless::postCommand(command); });
    script.then(3, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);

    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], infoText(cases[i].selector)) << "command " << cases[i].command;
        EXPECT_EQ(headless::dialogs()[i].templateId, InfoDialogTemplate);
        EXPECT_EQ(headless::dialogs()[i].result, 1);
    }
}

TEST_F(ProgramTest, OnlyOkClosesTheInformationDialog) {
    bool openAfterEscape = false;
    bool closedAfterOk = false;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        dialog.press(2);  // Escape, or the close box
        openAfterEscape = !dialog.ended();
        dialog.press(1);
        closedAfterOk = dialog.ended();
    });
    ProgramScript script;
    script.then(3, [] { headless::postCommand(GameRules); }).then(3, [] { headless::postCloseRequest(); });
    EXPECT_EQ(run(script), 0);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(closedAfterOk);
}

// Each message that reaches a dialog first shows the game's last picture again,
// so it stays painted around the dialog, also while the dialog is dragged.
TEST_F(ProgramTest, EveryDialogRepaintsTheGameBeforeEachOfItsMessages) {
    constexpr int NoSuchControl = 999;  // a message the procedure acts not on
    const struct {
        const char* name;
        std::function<void()> open;
        int closing;
    } cases[] = {
        {"information", [] { headless::postCommand(GameRules); }, 1},
        {"register prompt", [] { endGameWithScore(100); }, 2},
        {"login", [] { headless::postCommand(RegisterScore); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startFresh();
        std::size_t afterOther = 0;
        std::size_t afterClosing = 0;
        bool gamePicture = false;
        headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
            const std::size_t before = headless::presentCount();
            const std::uint32_t picture = headless::frameChecksum(before - 1);
            dialog.press(NoSuchControl);
            afterOther = headless::presentCount() - before;
            gamePicture = headless::frameChecksum(headless::presentCount() - 1) == picture;
            dialog.press(c.closing);
            afterClosing = headless::presentCount() - before;
        });
        ProgramScript script;
        script.then(3, c.open).then(30, [] { headless::postCloseRequest(); });
        EXPECT_EQ(run(script), 0);
        ASSERT_GE(headless::dialogs().size(), 1u);
        // A press arrives as two messages, the click and then the command: one picture each.
        EXPECT_EQ(afterOther, 2u);
        EXPECT_EQ(afterClosing, 4u);
        EXPECT_TRUE(gamePicture);
    }
}

TEST_F(ProgramTest, GameContinuesWhereItStoppedAfterAMinuteOnAnInformationPage) {
    std::uint32_t framesWhenOpened = 0;
    std::uint32_t gameTimeWhenOpened = 0;
    std::uint32_t framesLater = 0;
    std::uint32_t gameTimeLater = 0;
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        framesWhenOpened = gameController->clock.frameCount;
        gameTimeWhenOpened = gameController->clock.gameClockTime();
        headless::setClock(headless::clock() + 60000);
        dialog.press(1);
        // Five frames drawn after the dialog (which presents the picture too).
        headless::atFrame(headless::presentCount() + 5, [&] {
            framesLater = gameController->clock.frameCount;
            gameTimeLater = gameController->clock.gameClockTime();
            headless::postCloseRequest();
        });
    });
    ProgramScript script;
    script.then(3, startGame).then(10, [] { headless::postCommand(CompetitionRules); });
    EXPECT_EQ(run(script), 0);
    // The frame it stopped at falls due the moment the dialog closes, so it runs
    // undrawn; no other frame is caught up, and the minute does not count.
    EXPECT_EQ(framesLater - framesWhenOpened, 6u);
    EXPECT_LT(gameTimeLater - gameTimeWhenOpened, 7 * 40u);
}

TEST_F(ProgramTest, SelectorOutsideThePagesShowsAnEmptyField) {
    std::string shown = "unset";
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        shown = dialog.text(TextField);
        dialog.press(1);
    });
    infoTextSelector = 3;
    runInfoDialog();
    EXPECT_EQ(shown, "");
    ASSERT_EQ(headless::dialogs().size(), 1u);
    EXPECT_EQ(headless::dialogs()[0].result, 1);
}

}  // namespace

#include "app/program.h"

#include "app/game_controller.h"
#include "app/info_dialog.h"
#include "graphics/frame_surface.h"
#include "graphics/resource_ids.h"
#include "online/registration_dialogs.h"
#include "online/settings.h"
#include "online/web_pages.h"
#include "platform/platform.h"
#include "protocol/score_protocol.h"
#include "world/counter_display.h"
#include "world/guarded_counter.h"
#include "world/world.h"

inline namespace game {
std::int32_t lastOfferedBest = 0;
}  // namespace game

namespace {

constexpr std::int32_t GameRulesPage = 0;
constexpr std::int32_t CompetitionRulesPage = 1;
constexpr std::int32_t AboutVimmlaPage = 2;

// Destroys the controller (and with it the World) and ends the main loop. A
// controller in the middle of a frame is left for the end of the program to
// destroy, never pulled away from under its frame.
void quit() {
    if (gameController != nullptr && gameController->busy) {
        platform::debugText("quit during a frame: the game ends after it\n");
    } else {
        delete gameController;
        gameController = nullptr;
    }
    platform::postQuit(0);
}

void askForPage(std::int32_t page) {
    if (gameController == nullptr) return;
    infoTextSelector = page;
    gameController->infoRequested = true;
}

// While a replay is watched, the commands that would change its game do nothing.
bool changesTheWatchedGame(int command) {
    return gameController != nullptr && gameController->watching() &&
           (command == NewGame || command == RegisterScore);
}

void onMenuCommand(int command) {
    if (changesTheWatchedGame(command)) return;
    switch (command) {
        case NewGame:
            if (gameController != nullptr) gameController->newGameRequested = true;
            break;
        case GameRules:
            askForPage(GameRulesPage);
            break;
        case Exit:
            quit();
            break;
        case CompetitionRules:
            askForPage(CompetitionRulesPage);
            break;
        case AboutVimmla:
            askForPage(AboutVimmlaPage);
            break;
        case RegisterScore:
            // Only a finished game's score can be registered.
            if (gameController != nullptr && gameController->gameOverSeen)
                gameController->loginRequested = true;
            break;
        case ChallengeFriends:
            openServicePage(ChallengePath);
            break;
        case VimmlaSite:
            openServicePage(FrontPagePath);
            break;
        case SponsorSite:
            openSponsorPage("/");
            break;
        default:
            break;
    }
}

void windowProcedure(const platform::WindowEvent& event) {
    switch (event.kind) {
        case platform::WindowEvent::Kind::Command:
            onMenuCommand(event.command);
            break;
        case platform::WindowEvent::Kind::QueryNewPalette:
            paletteRequested = true;
            break;
        case platform::WindowEvent::Kind::Destroy:
            quit();
            break;
        case platform::WindowEvent::Kind::CloseRequest:
            platform::defaultWindowProcedure(event);
            break;
        // All drawing is done by the main loop and by the dialogs.
        case platform::WindowEvent::Kind::Paint:
        case platform::WindowEvent::Kind::PaletteChanged:
        case platform::WindowEvent::Kind::Create:
            break;
    }
}

// The playing time that goes with the best score.
void captureBestMoment() {
    bestElapsedMs = gameController->clock.gameClockTime();
    if (gameController->world) bestReplay = gameController->world->replay;
}

void runFramePainted(GameController& controller) {
    platform::repaintWindow();
    platform::PaintContext* paint = platform::beginPaint();
    controller.runFrame(paint);
    platform::endPaint(paint);
}

// A watched replay's pass: the information pages and its frame. Its score is no
// best of the player's, and F1 starts no game.
void runWatchingPass(GameController& controller) {
    if (controller.infoRequested) {
        runInfoDialog();
        controller.infoRequested = false;
    }
    runFramePainted(controller);
}

// A finished game has a best that was not offered yet: the next pass raises the
// register prompt, and the loop does not sleep on the still picture before it.
bool promptDue(const GameController& controller) {
    return !controller.watching() && controller.gameOverSeen && bestScore.value() > lastOfferedBest;
}

// Commands that would do nothing now are greyed: a new game and the registration
// while a replay is watched, the registration while a game is being played.
void greyIdleCommands(const GameController& controller) {
    platform::enableMenuCommand(NewGame, !controller.watching());
    platform::enableMenuCommand(RegisterScore, !controller.watching() && controller.gameOverSeen);
}

// The controller's part of one pass: dialogs, one frame, the best score, F1.
void runControllerPass() {
    GameController& controller = *gameController;
    greyIdleCommands(controller);
    if (controller.watching()) {
        runWatchingPass(controller);
        return;
    }
    if (promptDue(controller)) {
        lastOfferedBest = bestScore.value();
        // The time runs to the end of the game that made the best score; a best
        // from an abandoned game keeps the time it was made in.
        if (scoreDisplay != nullptr && scoreDisplay->value() == bestScore.value()) captureBestMoment();
        controller.registerPromptRequested = true;
    }
    if (controller.registerPromptRequested) {
        if (runRegisterPrompt()) controller.loginRequested = true;
        controller.registerPromptRequested = false;
    }
    if (controller.loginRequested) {
        // The time the player spent on a login given up on is no playing time.
        if (runLoginDialog()) controller.clock.resumeClock();
        controller.loginRequested = false;
    }
    if (controller.infoRequested) {
        runInfoDialog();
        controller.infoRequested = false;
    }

    runFramePainted(controller);

    if (scoreDisplay != nullptr && bestScore.value() < scoreDisplay->value()) {
        bestScore.set(scoreDisplay->value());
        captureBestMoment();
    }
    // F1 starts a new game at any time, also in the middle of one.
    if (platform::keyState(platform::Key::F1)) controller.newGameRequested = true;
}

}  // namespace

int runProgram() {
    gameController = new GameController();
    paletteRequested = true;
    const platform::WindowDescription description{"Frosto",    "Frosto",        GameMenu,        FrameWidth,
                                                  FrameHeight, windowProcedure, settings().scale};
    if (!platform::createGameWindow(description)) {
        platform::debugText("the game window cannot be made");
        delete gameController;
        gameController = nullptr;
        return CannotStart;
    }
    // The cadence starts with the window: the time it took to appear is not owed
    // as late frames, and the opening picture is shown as soon as the window is up.
    gameController->clock.restartForFirstPicture();
    platform::repaintWindow();

    int result = 1;
    int exitCode = 0;
    while (result == 1) {
        // No life is lost unseen: a window out of sight runs no frames, and the
        // loop waits in the queue for it to come back.
        const bool outOfSight = platform::windowOutOfSight();
        if (gameController != nullptr && !outOfSight) runControllerPass();
        // The same holds for a finished game whose picture stands still: the
        // loop sleeps until an event comes instead of drawing it again.
        const bool still = !outOfSight && gameController != nullptr && gameController->pictureStill() &&
                           !promptDue(*gameController);
        const std::uint32_t messagesFrom = platform::milliseconds();
        if (outOfSight || platform::messageWaiting()) {
            result = platform::takeMessage(exitCode);
        } else if (still) {
            platform::waitForEvent();
        }
        // A menu held open or the window being dragged keeps the loop in here: the
        // game stands still meanwhile and goes on afterwards as if no time had passed.
        const std::uint32_t held = platform::milliseconds() - messagesFrom;
        if ((outOfSight || still || held > FrameClock::FrameSlot) && gameController != nullptr)
            gameController->clock.discountPause(held);
    }
    // A failed queue, or a quit during a frame, ends the loop with the controller still there.
    delete gameController;
    gameController = nullptr;
    return result == 0 ? exitCode : 1;
}

// The page's events for the game: menu commands, queued by the page while the
// program runs or is suspended. While the page is hidden or a menu of the bar is
// open the pump waits in here, so the game stands still meanwhile.
#include "platform/platform.h"
#include "platform/web/game_window.h"
#include "platform/web/page_calls.h"

namespace {

bool quitPosted = false;
int quitCode = 0;
constexpr unsigned HoldPollMs = 50;

}  // namespace

namespace platform {

bool messageWaiting() {
    return quitPosted || frostoEventsWaiting() != 0;
}

bool windowOutOfSight() {
    return web::windowProcedure() != nullptr && frostoPageHidden() != 0;
}

int takeMessage(int& exitCode) {
    while (!quitPosted && frostoHolding() != 0) sleepMilliseconds(HoldPollMs);
    if (quitPosted) {
        exitCode = quitCode;
        frostoEnded(quitCode);
        return 0;
    }
    const int command = frostoNextCommand();
    if (command != 0) web::dispatchWindowEvent({WindowEvent::Kind::Command, command});
    return 1;
}

void waitForEvent() {
    if (!quitPosted && frostoEventsWaiting() == 0) frostoNextEvent();
}

void postQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

}  // namespace platform

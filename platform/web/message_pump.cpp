// The page's events for the game: menu commands, queued by the page while the
// program runs or is suspended. While the page is hidden or a menu of the bar is
// open the pump waits in here, so the game stands still meanwhile.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/web/game_window.h"

namespace {

bool quitPosted = false;
int quitCode = 0;
constexpr unsigned HoldPollMs = 50;

}  // namespace

EM_JS(int, frostoEventsWaiting, (), { return Module.frostoPage.eventsWaiting(); });
EM_JS(int, frostoPageHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(int, frostoHolding, (), { return Module.frostoPage.holding() ? 1 : 0; });
// The next menu command, or 0 when none is queued.
EM_JS(int, frostoNextCommand, (), { return Module.frostoPage.nextCommand(); });
EM_JS(void, frostoEnded, (int code), { Module.frostoPage.ended(code); });
// Suspends the program until the page hears something: a key, a touch, a menu
// command, a new size, the tab shown or hidden.
EM_ASYNC_JS(void, frostoNextEvent, (), { await Module.frostoPage.nextEvent(); });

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

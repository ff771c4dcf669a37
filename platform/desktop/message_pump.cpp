// The game's message queue. FLTK's callbacks only queue what happened; the main
// loop takes one message per pass and hands it to the window procedure.
#include <FL/Fl.H>

#include <deque>

#include "platform/desktop/game_window.h"

namespace {

struct Message {
    bool quit = false;
    int exitCode = 0;
    platform::WindowEvent event;
};

std::deque<Message> queue;

}  // namespace

namespace desktop {

void queueWindowEvent(const platform::WindowEvent& event) {
    queue.push_back({false, 0, event});
}

}  // namespace desktop

namespace platform {

// Fl::check reads what the display has sent without waiting; a menu held open
// is served inside it, so the game stands still until the menu closes.
bool messageWaiting() {
    Fl::check();
    return !queue.empty();
}

int takeMessage(int& exitCode) {
    while (queue.empty()) {
        // With no window left nothing can ever arrive.
        if (Fl::first_window() == nullptr) return -1;
        Fl::wait();
    }
    const Message message = queue.front();
    queue.pop_front();
    if (message.quit) {
        exitCode = message.exitCode;
        return 0;
    }
    desktop::dispatchWindowEvent(message.event);
    return 1;
}

void waitForEvent() {
    if (queue.empty() && Fl::first_window() != nullptr) Fl::wait();
}

void postQuit(int exitCode) {
    queue.push_back({true, exitCode, {}});
}

}  // namespace platform

// Whether the player can see the game window. Minimised, the window manager
// unmaps it; wholly covered, the X server says it is fully obscured. When it is
// seen again a Paint is queued, which wakes a main loop waiting for messages.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/desktop/game_window.h"

namespace {

bool unmapped = false;
bool obscured = false;

bool outOfSight() {
    return unmapped || obscured;
}

int noteSight(void* systemEvent, void*) {
    const XEvent& event = *static_cast<const XEvent*>(systemEvent);
    Fl_Window* window = desktop::gameWindow();
    if (window == nullptr || !window->shown() || event.xany.window != fl_xid(window)) return 0;
    const bool wasOutOfSight = outOfSight();
    if (event.type == UnmapNotify) unmapped = true;
    if (event.type == MapNotify) unmapped = false;
    if (event.type == VisibilityNotify) obscured = event.xvisibility.state == VisibilityFullyObscured;
    if (wasOutOfSight && !outOfSight()) desktop::queueWindowEvent({platform::WindowEvent::Kind::Paint, 0});
    return 0;  // FLTK goes on with the event as ever
}

}  // namespace

namespace desktop {

void watchWindowSight(Fl_Window& window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(fl_display, fl_xid(&window), &attributes);
    XSelectInput(fl_display, fl_xid(&window), attributes.your_event_mask | VisibilityChangeMask);
    unmapped = false;
    obscured = false;
    static bool watching = false;
    if (!watching) Fl::add_system_handler(noteSight, nullptr);
    watching = true;
}

}  // namespace desktop

namespace platform {

bool windowOutOfSight() {
    return desktop::gameWindow() != nullptr && outOfSight();
}

}  // namespace platform

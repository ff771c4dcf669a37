/*
 * Gives a window the X keyboard focus, provided the server reports it viewable.
 */
#include "platform/desktop/keyboard_focus.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace desktop {

bool giveKeyboardFocus(Fl_Window& window) {
    if (!window.shown()) return false;
    XWindowAttributes attributes{};
    // XSetInputFocus on a window that is not viewable raises a BadMatch error.
    if (XGetWindowAttributes(fl_display, fl_xid(&window), &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return false;
    }
    XSetInputFocus(fl_display, fl_xid(&window), RevertToPointerRoot, CurrentTime);
    return true;
}

}  // namespace desktop

// What the window manager offers on a dialog's frame.
#pragma once

class Fl_Window;

namespace desktop {

// Asks the window manager for a title bar and border with a close box only: a
// modal dialog is neither minimised (which would hide the game with it) nor
// maximised. Some window managers keep their minimise button all the same.
// `window` must be shown.
void offerOnlyMoveAndClose(Fl_Window& window);

}  // namespace desktop

// Modal dialogs take the keyboard when they open, and the game window gets it
// back when they close, as on any desktop; without a window manager nobody
// else would move it.
#pragma once

class Fl_Window;

namespace desktop {

// Gives `window` the keyboard focus once the display shows it; false while it
// is not (yet) viewable.
bool giveKeyboardFocus(Fl_Window& window);

}  // namespace desktop

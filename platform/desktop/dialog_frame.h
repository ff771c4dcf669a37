// What the window manager offers on a dialog's frame.
#pragma once

class Fl_Window;

namespace desktop {

// Asks the window manager for a title bar and border with a close box only: a
// modal dialog is neither minimised (which would hide the game with it) nor
// maximised. Some window managers keep their minimise button all the same.
// `window` must be shown.
void offerOnlyMoveAndClose(Fl_Window& window);

// While it lives, a modal dialog and the game window under it cannot be
// minimised: a window manager that minimises either all the same (its minimise
// button kept on the dialog, or the game window's) has both shown again at
// once, the dialog on top. `dialog` must be shown.
class KeptInSight {
public:
    KeptInSight(Fl_Window& dialog, Fl_Window* game);
    ~KeptInSight();
    KeptInSight(const KeptInSight&) = delete;
    KeptInSight& operator=(const KeptInSight&) = delete;

    // True once after the windows were shown again: the dialog takes the keyboard anew.
    bool broughtBack();

    // Called for every event from the X server.
    void note(const void* xEvent);

private:
    void showAgain();

    Fl_Window& dialog_;
    unsigned long dialogWindow_;
    unsigned long gameWindow_;
    bool broughtBack_ = false;
};

}  // namespace desktop

#include "platform/desktop/dialog_frame.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>
#include <vector>

namespace desktop {

namespace {

// The Motif window manager hints, which window managers still read.
constexpr unsigned long HintFunctions = 1;
constexpr unsigned long HintDecorations = 2;
constexpr unsigned long FunctionMove = 4;
constexpr unsigned long FunctionClose = 32;
constexpr unsigned long DecorationBorder = 2;
constexpr unsigned long DecorationTitle = 8;
constexpr unsigned long DecorationMenu = 16;

struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};

// The atoms a property of `window` holds (the atoms of a list property such as _NET_WM_STATE).
std::vector<Atom> atomsOf(Window window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, property, False), 0, 1024, False,
                           XA_ATOM, &type, &format, &count, &left, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* list = reinterpret_cast<const Atom*>(data);
        atoms.assign(list, list + count);
    }
    if (data != nullptr) XFree(data);
    return atoms;
}

bool holds(const std::vector<Atom>& atoms, Atom atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// ICCCM's WM_STATE: whether the window manager shows the window as an icon.
bool iconic(Window window) {
    const Atom state = XInternAtom(fl_display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool isIconic = false;
    if (XGetWindowProperty(fl_display, window, state, 0, 2, False, state, &type, &format, &count, &left,
                           &data) == Success &&
        type == state && format == 32 && count >= 1 && data != nullptr) {
        isIconic = reinterpret_cast<const long*>(data)[0] == IconicState;
    }
    if (data != nullptr) XFree(data);
    return isIconic;
}

// Minimised by the window manager. A window on another desktop is iconic too,
// so where the window manager marks minimised windows hidden, that mark decides.
bool minimised(Window window) {
    const Atom hidden = XInternAtom(fl_display, "_NET_WM_STATE_HIDDEN", False);
    if (holds(atomsOf(RootWindow(fl_display, fl_screen), "_NET_SUPPORTED"), hidden))
        return holds(atomsOf(window, "_NET_WM_STATE"), hidden);
    return iconic(window);
}

std::vector<KeptInSight*> keptInSight;

int noteEveryKept(void* systemEvent, void*) {
    for (KeptInSight* kept : keptInSight) kept->note(systemEvent);
    return 0;  // FLTK goes on with the event as ever
}

}  // namespace

void offerOnlyMoveAndClose(Fl_Window& window) {
    if (!window.shown()) return;
    const Atom hintsAtom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    MotifHints hints{HintFunctions | HintDecorations, FunctionMove | FunctionClose,
                     DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};
    XChangeProperty(fl_display, fl_xid(&window), hintsAtom, hintsAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&hints), 5);
    XFlush(fl_display);
}

KeptInSight::KeptInSight(Fl_Window& dialog, Fl_Window* game)
    : dialog_(dialog),
      dialogWindow_(fl_xid(&dialog)),
      gameWindow_(game != nullptr && game->shown() ? fl_xid(game) : 0) {
    static bool watching = false;
    if (!watching) Fl::add_system_handler(noteEveryKept, nullptr);
    watching = true;
    keptInSight.push_back(this);
}

KeptInSight::~KeptInSight() {
    keptInSight.erase(std::remove(keptInSight.begin(), keptInSight.end(), this), keptInSight.end());
}

bool KeptInSight::broughtBack() {
    return std::exchange(broughtBack_, false);
}

// The window manager marks a window minimised and unmaps it, in either order.
void KeptInSight::note(const void* xEvent) {
    const XEvent& event = *static_cast<const XEvent*>(xEvent);
    if (event.type == PropertyNotify && event.xproperty.atom != XInternAtom(fl_display, "WM_STATE", False) &&
        event.xproperty.atom != XInternAtom(fl_display, "_NET_WM_STATE", False)) {
        return;
    }
    if (event.type != UnmapNotify && event.type != PropertyNotify) return;
    const Window window = event.xany.window;
    if (window == 0 || (window != dialogWindow_ && window != gameWindow_)) return;
    if (!dialog_.shown() || fl_xid(&dialog_) != dialogWindow_) return;  // the dialog is closing
    if (minimised(dialogWindow_) || (gameWindow_ != 0 && minimised(gameWindow_))) showAgain();
}

// Mapping an iconic window again is how ICCCM asks for it back: the game window
// first, the dialog after it and so on top.
void KeptInSight::showAgain() {
    if (gameWindow_ != 0) XMapRaised(fl_display, gameWindow_);
    XMapRaised(fl_display, dialogWindow_);
    XFlush(fl_display);
    broughtBack_ = true;
}

}  // namespace desktop

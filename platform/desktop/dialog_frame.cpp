#include "platform/desktop/dialog_frame.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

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

}  // namespace desktop

// Input fields whose frame and text cursor grow with the dialog's scale: FLTK
// draws a sunken frame two pixels deep and a cursor two pixels wide whatever the
// size of the text, which at three or four times the size look like hairlines.
#pragma once

#include <FL/Enumerations.H>

class Fl_Input;

namespace desktop {

// A sunken frame `scale` times as deep as FLTK's own (that one at scale 1).
Fl_Boxtype sunkenFrame(int scale);

// A one-line field at `scale`; its typed characters shown as bullets when `secret`.
Fl_Input* makeScaledField(int x, int y, int w, int h, int scale, bool secret);

}  // namespace desktop

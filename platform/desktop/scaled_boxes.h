// The bevels and frames of the dialogs at the dialog's scale. FLTK draws its
// raised and sunken boxes two pixels deep, its etched frame two pixels wide and
// its focus mark in one-pixel dots whatever the size of the text; at three or
// four times the size those look like hairlines. At scale 1 these are FLTK's own.
#pragma once

#include <FL/Enumerations.H>

namespace desktop {

// A raised box `scale` times as deep as FLTK's; fl_down() of it is sunkenBox(scale),
// so a button pressed in sinks at the same depth.
Fl_Boxtype raisedBox(int scale);

// A sunken box `scale` times as deep as FLTK's, the frame of fields.
Fl_Boxtype sunkenBox(int scale);

// An etched frame line `scale` times as wide as FLTK's, the line of group boxes.
Fl_Boxtype etchedFrame(int scale);

// The dotted mark of the focused control, inside the box `box` drawn at x, y, w, h:
// dots `scale` pixels square, where FLTK's own draws one-pixel dots.
void drawFocusMark(Fl_Boxtype box, int x, int y, int w, int h, int scale, Fl_Color background);

}  // namespace desktop

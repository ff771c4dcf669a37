// Input fields whose text cursor grows with the dialog's scale: FLTK draws it
// two pixels wide whatever the size of the text, a hairline at three or four
// times the size. (Their frame is sunkenBox, scaled_boxes.h.)
#pragma once

class Fl_Input;

namespace desktop {

// A one-line field at `scale`; its typed characters shown as bullets when `secret`.
Fl_Input* makeScaledField(int x, int y, int w, int h, int scale, bool secret);

}  // namespace desktop

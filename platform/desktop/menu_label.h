// The label of the menu bar's titles and of the drop-down items: FLTK's plain
// label with room around the text that grows with its size, so the spacing of
// a menu drawn at scale s is s times that at scale 1.
#pragma once

#include <FL/Enumerations.H>

namespace desktop {

// The menu text's size at scale 1.
constexpr int MenuTextSize = 12;

// The label type, made known to FLTK at the first call.
Fl_Labeltype menuLabelType();

}  // namespace desktop

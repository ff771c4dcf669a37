#include "platform/desktop/menu_label.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace desktop {

namespace {

// FLTK's own spacing (16 pixels between titles, 4 between items) stays as it is;
// at scale s these add what s times it needs.
int scaleOf(const Fl_Label& label) {
    return std::max(1, label.size / MenuTextSize);
}
int sideRoom(const Fl_Label& label) {
    return 8 * (scaleOf(label) - 1);
}
int lineRoom(const Fl_Label& label) {
    return 2 * (scaleOf(label) - 1);
}

void drawLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
    const int side = sideRoom(*label);
    fl_font(label->font, label->size);
    fl_color(static_cast<Fl_Color>(label->color));
    fl_draw(label->value, x + side, y, std::max(0, w - 2 * side), h, align, label->image);
}

void measureLabel(const Fl_Label* label, int& w, int& h) {
    fl_font(label->font, label->size);
    fl_measure(label->value, w, h);
    w += 2 * sideRoom(*label);
    h += 2 * lineRoom(*label);
}

}  // namespace

Fl_Labeltype menuLabelType() {
    static const Fl_Labeltype type = [] {
        Fl::set_labeltype(FL_FREE_LABELTYPE, drawLabel, measureLabel);
        return FL_FREE_LABELTYPE;
    }();
    return type;
}

}  // namespace desktop

#include "platform/desktop/menu_bar.h"

#include "platform/desktop/scaled_boxes.h"

namespace desktop {

MenuBar::MenuBar(int x, int y, int width, int height) : Fl_Menu_Bar(x, y, width, height) {
    box(FL_FLAT_BOX);
}

// FLTK's drop-downs read their frame off the bar's box, so the bar takes the
// drop-downs' box while one may open, and its own flat box whenever it is drawn.
int MenuBar::handle(int event) {
    ++handling_;
    box(dropDownBox(scale_));
    const int handled = Fl_Menu_Bar::handle(event);
    if (--handling_ == 0) box(FL_FLAT_BOX);
    return handled;
}

void MenuBar::openFirstMenu() {
    if (menu() == nullptr || menu()->text == nullptr) return;
    ++handling_;
    box(dropDownBox(scale_));
    picked(menu()->pulldown(x(), y(), w(), h(), menu(), this, nullptr, 1));
    if (--handling_ == 0) box(FL_FLAT_BOX);
}

void MenuBar::draw() {
    box(FL_FLAT_BOX);
    Fl_Menu_Bar::draw();
    if (handling_ > 0) box(dropDownBox(scale_));
}

}  // namespace desktop

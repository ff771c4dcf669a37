// The game window's menu bar: flat, as FLTK's, and at scale s its drop-downs'
// raised frame s times as deep and its chosen title s pixels inside the bar,
// where FLTK keeps a two-pixel frame and one pixel at every size.
#pragma once

#include <FL/Fl_Menu_Bar.H>

namespace desktop {

class MenuBar : public Fl_Menu_Bar {
public:
    MenuBar(int x, int y, int width, int height);

    void setScale(int scale) { scale_ = scale; }

    // A drop-down opened here runs to its end inside this call.
    int handle(int event) override;
    // Opens the first menu for the keyboard: the arrows move, Enter chooses,
    // Escape leaves; returns when it has closed.
    void openFirstMenu();

protected:
    void draw() override;

private:
    int scale_ = 1;
    int handling_ = 0;  // calls of handle() under way: a drop-down may be open
};

}  // namespace desktop

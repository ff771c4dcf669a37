#include "platform/desktop/scaled_field.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace desktop {

namespace {

// FLTK draws its cursor two pixels wide; at a larger scale the field draws its
// own, `scale` pixels wide, where FLTK's would be (FLTK's then in the field's colour).
template <class Input>
class ScaledField final : public Input {
public:
    ScaledField(int x, int y, int w, int h, int scale) : Input(x, y, w, h), scale_(scale) {}

    int handle(int event) override {
        const int handled = Input::handle(event);
        // FLTK redraws only what it thinks changed, which knows nothing of the wider cursor.
        if (drawsOwnCursor() || event == FL_UNFOCUS) this->redraw();
        return handled;
    }

    void draw() override {
        if (!drawsOwnCursor()) {
            Input::draw();
            return;
        }
        const Fl_Color cursor = this->cursor_color();
        this->cursor_color(this->color());
        Input::draw();
        this->cursor_color(cursor);
        drawCursor();
    }

private:
    bool drawsOwnCursor() const {
        return scale_ > 1 && Fl::focus() == this && this->position() == this->mark() && !this->readonly();
    }

    // Where FLTK puts its cursor in a one-line field: one pixel into the text
    // area, past the characters before it, less what the text is scrolled by.
    void drawCursor() const {
        const Fl_Boxtype frame = this->box();
        const int left = this->x() + Fl::box_dx(frame);
        const int top = this->y() + Fl::box_dy(frame);
        const int width = this->w() - Fl::box_dw(frame);
        const int height = this->h() - Fl::box_dh(frame);
        fl_font(this->textfont(), this->textsize());
        const int line = fl_height();
        const double before =
            this->input_type() == FL_SECRET_INPUT
                ? fl_utf_nb_char(reinterpret_cast<const unsigned char*>(this->value()), this->position()) *
                      fl_width("\xe2\x80\xa2")
                : fl_width(this->value(), this->position());
        const int at = static_cast<int>(left - this->xscroll() + 1 + before + 0.5);
        fl_push_clip(left, top, width, height);
        fl_color(this->cursor_color());
        fl_rectf(at, top + (height - line) / 2, std::max(2, scale_), line);
        fl_pop_clip();
    }

    int scale_;
};

}  // namespace

Fl_Input* makeScaledField(int x, int y, int w, int h, int scale, bool secret) {
    if (secret) return new ScaledField<Fl_Secret_Input>(x, y, w, h, scale);
    return new ScaledField<Fl_Input>(x, y, w, h, scale);
}

}  // namespace desktop

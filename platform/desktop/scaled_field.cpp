#include "platform/desktop/scaled_field.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/platform.h"

namespace desktop {

namespace {

// The two rings of FLTK's sunken frame, each `scale` pixels deep: the outer
// shadowed above and left, lit below and right; the inner darker above and left.
template <int Scale>
void drawSunkenFrame(int x, int y, int w, int h, Fl_Color inside) {
    const auto ring = [&](int inset, Fl_Color above, Fl_Color below) {
        const int left = x + inset, top = y + inset, width = w - 2 * inset, height = h - 2 * inset;
        fl_color(below);
        fl_rectf(left, top + height - Scale, width, Scale);
        fl_rectf(left + width - Scale, top, Scale, height);
        fl_color(above);
        fl_rectf(left, top, width - Scale, Scale);
        fl_rectf(left, top, Scale, height - Scale);
    };
    ring(0, FL_DARK2, FL_LIGHT3);
    ring(Scale, FL_DARK3, FL_LIGHT1);
    fl_color(inside);
    fl_rectf(x + 2 * Scale, y + 2 * Scale, w - 4 * Scale, h - 4 * Scale);
}

template <int... Scales>
constexpr std::array<Fl_Box_Draw_F*, sizeof...(Scales)> frameDrawers(std::integer_sequence<int, Scales...>) {
    return {&drawSunkenFrame<Scales + 1>...};
}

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

Fl_Boxtype sunkenFrame(int scale) {
    static constexpr auto drawers = frameDrawers(std::make_integer_sequence<int, platform::MaxScale>{});
    scale = std::clamp(scale, 1, platform::MaxScale);
    if (scale == 1) return FL_DOWN_BOX;
    const auto type = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + scale - 2);
    Fl::set_boxtype(type, drawers[static_cast<std::size_t>(scale - 1)], 2 * scale, 2 * scale, 4 * scale,
                    4 * scale);
    return type;
}

Fl_Input* makeScaledField(int x, int y, int w, int h, int scale, bool secret) {
    if (secret) return new ScaledField<Fl_Secret_Input>(x, y, w, h, scale);
    return new ScaledField<Fl_Input>(x, y, w, h, scale);
}

}  // namespace desktop

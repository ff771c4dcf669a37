#include "platform/desktop/scaled_boxes.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace desktop {

namespace {

// FLTK's boxes as rings of grey, one pixel deep each, named by its grey-ramp
// letters ('A' black to 'X' white) in groups of four: bottom, right, top, left
// for the boxes (fl_frame2), top, left, bottom, right for the etched line
// (fl_frame). A box `scale` times as deep draws every ring `scale` times.
struct Look {
    const char* rings;
    bool bottomFirst;
    bool filled;
};
enum LookIndex { Raised, Sunken, Etched, Looks };
constexpr std::array<Look, Looks> LooksOf = {{
    {"AAWWMMTT", true, true},    // light above and left, dark below and right
    {"WWMMPPAA", true, true},    // the other way round
    {"HHWWWWHH", false, false},  // a dark line beside a light one
}};

std::string deeper(std::string_view rings, int scale) {
    std::string out;
    for (std::size_t at = 0; at + 4 <= rings.size(); at += 4) {
        for (int i = 0; i < scale; ++i) out += rings.substr(at, 4);
    }
    return out;
}

template <int Index, int Scale>
void drawLook(int x, int y, int w, int h, Fl_Color inside) {
    static const std::string rings = deeper(LooksOf[Index].rings, Scale);
    if (LooksOf[Index].bottomFirst) {
        fl_frame2(rings.c_str(), x, y, w, h);
    } else {
        fl_frame(rings.c_str(), x, y, w, h);
    }
    if (!LooksOf[Index].filled) return;
    fl_color(Fl::box_color(inside));
    fl_rectf(x + 2 * Scale, y + 2 * Scale, w - 4 * Scale, h - 4 * Scale);
}

// The drawers of one look at scales 2 to MaxScale.
template <int Index, int... Scales>
constexpr std::array<Fl_Box_Draw_F*, sizeof...(Scales)> drawersOf(std::integer_sequence<int, Scales...>) {
    return {&drawLook<Index, Scales + 2>...};
}

constexpr int Scaled = platform::MaxScale - 1;  // scales 2 to MaxScale have boxtypes of their own

// Registers the drawer of `index` at `scale` as boxtype `id` (from FL_FREE_BOXTYPE),
// its content `dx` in from the sides and `dy` from the top and bottom.
Fl_Boxtype boxtypeOf(LookIndex index, int scale, int id, int dx, int dy) {
    static constexpr std::array<std::array<Fl_Box_Draw_F*, Scaled>, Looks> drawers = {
        drawersOf<Raised>(std::make_integer_sequence<int, Scaled>{}),
        drawersOf<Sunken>(std::make_integer_sequence<int, Scaled>{}),
        drawersOf<Etched>(std::make_integer_sequence<int, Scaled>{}),
    };
    const auto type = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + id);
    Fl::set_boxtype(type, drawers[index][static_cast<std::size_t>(scale - 2)], dx, dy, 2 * dx, 2 * dy);
    return type;
}

// Raised and sunken boxes of one scale are a pair, the sunken one odd, as
// fl_down() expects; the etched lines follow them, the drop-down frames last.
Fl_Boxtype boxtypeOf(LookIndex index, int scale) {
    const int step = scale - 2;
    const int id = index == Etched ? 2 * Scaled + step : 2 * step + (index == Sunken ? 1 : 0);
    return boxtypeOf(index, scale, id, 2 * scale, 2 * scale);
}

}  // namespace

Fl_Boxtype raisedBox(int scale) {
    scale = std::clamp(scale, 1, platform::MaxScale);
    if (scale == 1) return FL_UP_BOX;
    boxtypeOf(Sunken, scale);  // what fl_down() of it draws, before any field of the scale is made
    return boxtypeOf(Raised, scale);
}

Fl_Boxtype sunkenBox(int scale) {
    scale = std::clamp(scale, 1, platform::MaxScale);
    return scale == 1 ? FL_DOWN_BOX : boxtypeOf(Sunken, scale);
}

Fl_Boxtype etchedFrame(int scale) {
    scale = std::clamp(scale, 1, platform::MaxScale);
    return scale == 1 ? FL_ENGRAVED_FRAME : boxtypeOf(Etched, scale);
}

Fl_Boxtype dropDownBox(int scale) {
    scale = std::clamp(scale, 1, platform::MaxScale);
    return scale == 1 ? FL_FLAT_BOX : boxtypeOf(Raised, scale, 3 * Scaled + scale - 2, 2 * scale, scale - 1);
}

// Where FLTK puts its mark, grown: its dots run along the inside of the box's
// frame at the top and left, one dot in from it at the bottom and right.
void drawFocusMark(Fl_Boxtype box, int x, int y, int w, int h, int scale, Fl_Color background) {
    if (!Fl::visible_focus()) return;
    const int left = x + Fl::box_dx(box), top = y + Fl::box_dy(box);
    const int width = w - Fl::box_dw(box) - scale, height = h - Fl::box_dh(box) - scale;
    if (width < scale || height < scale) return;
    fl_color(fl_contrast(FL_BLACK, background));
    for (int along = 0; along < width; along += 2 * scale) {
        const int dot = std::min(scale, width - along);
        fl_rectf(left + along, top, dot, scale);
        fl_rectf(left + along, top + height - scale, dot, scale);
    }
    for (int down = 0; down < height; down += 2 * scale) {
        const int dot = std::min(scale, height - down);
        fl_rectf(left, top + down, scale, dot);
        fl_rectf(left + width - scale, top + down, scale, dot);
    }
}

}  // namespace desktop

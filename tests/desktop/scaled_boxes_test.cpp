// The dialogs' bevels at large scales: a button pressed in sinks as deep as it stands out.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "platform/desktop/scaled_boxes.h"
#include "platform/picture_scale.h"

namespace {

// Looked at from the largest scale down, so that no field made at the scale
// before has made its sunken box already. The boxes are held as numbers: ours lie
// beyond FLTK's named box types.
TEST(ScaledBoxesTest, AButtonPressedInIsTheSunkenBoxOfItsScale) {
    for (int scale = platform::MaxScale; scale >= 2; --scale) {
        const int pressedDepth = Fl::box_dx(fl_down(desktop::raisedBox(scale)));
        EXPECT_EQ(pressedDepth, 2 * scale) << "scale " << scale;
        const int pressed = fl_down(desktop::raisedBox(scale));
        const int sunken = desktop::sunkenBox(scale);
        EXPECT_EQ(pressed, sunken) << "scale " << scale;
    }
    EXPECT_EQ(static_cast<int>(fl_down(desktop::raisedBox(1))), static_cast<int>(FL_DOWN_BOX));
}

}  // namespace

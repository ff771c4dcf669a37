// The client area of the game window: it keeps the last presented frame as RGB
// and draws it whenever FLTK asks, so the picture survives being covered.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace desktop {

class FrameWidget : public Fl_Widget {
public:
    FrameWidget(int x, int y, int width, int height);

    // Converts `frame` (clipped to the widget) and draws it now.
    void present(const platform::FrameView& frame, const platform::Palette& colours);

protected:
    void draw() override;

private:
    std::vector<std::uint8_t> rgb_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace desktop

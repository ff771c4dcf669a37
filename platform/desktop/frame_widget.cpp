#include "platform/desktop/frame_widget.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/desktop/frame_pixels.h"

namespace desktop {

FrameWidget::FrameWidget(int x, int y, int width, int height)
    : Fl_Widget(x, y, width, height), rgb_(static_cast<std::size_t>(width) * height * 3) {
    box(FL_NO_BOX);
}

void FrameWidget::present(const platform::FrameView& frame, const platform::Palette& colours) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    const platform::FrameView visible{frame.pixels, frame.stride, std::min(frame.width, w()),
                                      std::min(frame.height, h())};
    convertFrame(visible, colours, rgb_.data());
    frameWidth_ = visible.width;
    frameHeight_ = visible.height;
    damage(FL_DAMAGE_ALL);
    Fl::flush();
}

void FrameWidget::draw() {
    // Black, as the window's background, where no frame has been drawn.
    if (frameWidth_ < w() || frameHeight_ < h()) fl_rectf(x(), y(), w(), h(), FL_BLACK);
    if (frameWidth_ > 0) fl_draw_image(rgb_.data(), x(), y(), frameWidth_, frameHeight_, 3, frameWidth_ * 3);
}

}  // namespace desktop

/*
 * Scales presented frames into image_ and puts that on the screen, changed bands from present or
 * the whole picture from draw. present asks changes_ which rows differ and scales only those; draw
 * scales nothing, it copies image_ and blackens the margins. A new size goes through fitPicture,
 * which refills the image from the last frame, so both paths count on scale_ matching the image.
 */
#include "platform/desktop/frame_widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>

#include "platform/picture_scale.h"

namespace desktop {

FrameWidget::FrameWidget(int x, int y, int width, int height, int pictureWidth, int pictureHeight)
    : Fl_Widget(x, y, width, height), pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {
    box(FL_NO_BOX);
    callback([](Fl_Widget*, void*) {});
    fitPicture();
}

void FrameWidget::resize(int x, int y, int width, int height) {
    Fl_Widget::resize(x, y, width, height);
    fitPicture();
}

void FrameWidget::setLargestScale(int scale) {
    // Only stored: the next resize applies it, so a caller sets the limit before resizing.
    largestScale_ = std::max(1, scale);
}

// The image follows the scale; the last frame is scaled into it again at once,
// so a resize shows the picture also while the game stands still.
void FrameWidget::fitPicture() {
    const int fitting =
        std::min(largestScale_, platform::fittingScale(w(), h(), pictureWidth_, pictureHeight_));
    if (fitting == scale_) return;
    // A failed resize leaves scale 0, which stops present and makes draw paint black, until a
    // later fit tries again.
    scale_ = image_.resize(pictureWidth_ * fitting, pictureHeight_ * fitting) ? fitting : 0;
    if (!tableMade_ || scale_ == 0) return;
    scaleBands({{0, pictureHeight_}}, changes_.lastFrame());
}

void FrameWidget::scaleBands(const Bands& bands, const platform::FrameView& frame) {
    image_.settle();
    for (const auto& band : bands)
        platform::scaleRows(frame, table_, scale_, image_.view(), band.first, band.end);
    pictureReady_ = true;
}

void FrameWidget::present(const platform::FrameView& frame, const platform::Palette& colours) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || scale_ == 0) return;
    const platform::FrameView visible{frame.pixels, frame.stride, std::min(frame.width, pictureWidth_),
                                      std::min(frame.height, pictureHeight_)};
    const auto& bands = changes_.update(visible, colours);
    if (bands.empty()) return;
    // Read before scaleBands sets pictureReady_, or the callback below would never run.
    const bool first = !pictureReady_;
    // The flag covers the first frame, whose colours could equal the zeroed tableColours_ while no
    // table exists.
    if (!tableMade_ || std::memcmp(&colours, &tableColours_, sizeof colours) != 0) {
        table_ = platform::makePixelTable(colours, image_.layout());
        tableColours_ = colours;
        tableMade_ = true;
    }
    scaleBands(bands, visible);
    Fl_Window* shownIn = window();
    if (shownIn == nullptr || !shownIn->shown() || !visible_r()) return;
    shownIn->make_current();
    for (const auto& band : bands) {
        // Bands count frame rows and the image counts scaled ones: rows 10 to 12 at scale 3 are 30
        // to 36.
        image_.show(band.first * scale_, band.end * scale_, originX(), originY());
    }
    Fl::flush();
    if (first) do_callback();
}

void FrameWidget::draw() {
    // Black, as the window's background, wherever the picture is not.
    const int pictureW = pictureWidth_ * scale_;
    const int pictureH = pictureHeight_ * scale_;
    if (!pictureReady_ || scale_ == 0) {
        fl_rectf(x(), y(), w(), h(), FL_BLACK);
        return;
    }
    const int left = originX();
    const int top = originY();
    fl_rectf(x(), y(), w(), top - y(), FL_BLACK);
    fl_rectf(x(), top + pictureH, w(), y() + h() - top - pictureH, FL_BLACK);
    fl_rectf(x(), top, left - x(), pictureH, FL_BLACK);
    // Takes what the left margin leaves, odd pixel included: 645 wide around 640 gives 2 left, 3
    // right.
    fl_rectf(left + pictureW, top, x() + w() - left - pictureW, pictureH, FL_BLACK);
    image_.show(0, pictureH, left, top);
}

}  // namespace desktop

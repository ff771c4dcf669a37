#include "platform/desktop/frame_widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>

#include "platform/picture_scale.h"

namespace desktop {

namespace {

// Adds `more` to the bands of `into`, kept in order and merged where they touch.
void addBands(FrameWidget::Bands& into, const FrameWidget::Bands& more) {
    if (more.empty()) return;
    into.insert(into.end(), more.begin(), more.end());
    std::sort(into.begin(), into.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < into.size(); ++i) {
        if (into[i].first <= into[kept].end) {
            into[kept].end = std::max(into[kept].end, into[i].end);
        } else {
            into[++kept] = into[i];
        }
    }
    into.resize(kept + 1);
}

}  // namespace

FrameWidget::FrameWidget(int x, int y, int width, int height, int pictureWidth, int pictureHeight)
    : Fl_Widget(x, y, width, height), pictureWidth_(pictureWidth), pictureHeight_(pictureHeight) {
    box(FL_NO_BOX);
    fitPicture();
}

void FrameWidget::resize(int x, int y, int width, int height) {
    Fl_Widget::resize(x, y, width, height);
    fitPicture();
}

void FrameWidget::setLargestScale(int scale) {
    largestScale_ = std::max(1, scale);
}

// The image follows the scale; the last frame is scaled into it again at once,
// so a resize shows the picture also while the game stands still.
void FrameWidget::fitPicture() {
    const int fitting =
        std::min(largestScale_, platform::fittingScale(w(), h(), pictureWidth_, pictureHeight_));
    if (fitting == scale_) return;
    scale_ = image_.resize(pictureWidth_ * fitting, pictureHeight_ * fitting) ? fitting : 0;
    // New pictures: each lacks every row.
    for (auto& missing : missing_) missing = {{0, pictureHeight_}};
    if (!tableMade_ || scale_ == 0) return;
    scaleBands({}, changes_.lastFrame());
}

void FrameWidget::scaleBands(const Bands& bands, const platform::FrameView& frame) {
    const int written = image_.settle();
    // The picture written now lacks what went into the other since it was last
    // written; the other then lacks these bands.
    addBands(missing_[written], bands);
    for (const auto& band : missing_[written]) {
        platform::scaleRows(frame, table_, scale_, image_.view(), band.first, band.end);
    }
    missing_[written].clear();
    addBands(missing_[1 - written], bands);
    pictureReady_ = true;
}

void FrameWidget::present(const platform::FrameView& frame, const platform::Palette& colours) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || scale_ == 0) return;
    const platform::FrameView visible{frame.pixels, frame.stride, std::min(frame.width, pictureWidth_),
                                      std::min(frame.height, pictureHeight_)};
    const auto& bands = changes_.update(visible, colours);
    if (bands.empty()) return;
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
        image_.show(band.first * scale_, band.end * scale_, originX(), originY());
    }
    Fl::flush();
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
    fl_rectf(left + pictureW, top, x() + w() - left - pictureW, pictureH, FL_BLACK);
    image_.show(0, pictureH, left, top);
}

}  // namespace desktop

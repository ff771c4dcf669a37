// The client area of the game window: it shows the last presented frame at the
// largest whole scale that fits, centred on black, and keeps it to draw again
// whenever FLTK asks, so the picture survives being covered or resized. Its
// callback is called once, when the first picture has gone to the screen.
#pragma once

#include <FL/Fl_Widget.H>

#include "platform/desktop/screen_image.h"
#include "platform/frame_changes.h"
#include "platform/frame_scaler.h"
#include "platform/platform.h"

namespace desktop {

class FrameWidget : public Fl_Widget {
public:
    using Bands = std::vector<platform::FrameChanges::Band>;

    // A widget of width x height showing a picture of pictureWidth x pictureHeight frame pixels.
    FrameWidget(int x, int y, int width, int height, int pictureWidth, int pictureHeight);

    // Shows `frame` (clipped to the picture): only its rows that changed since
    // the last present are scaled and sent, and nothing when none did.
    void present(const platform::FrameView& frame, const platform::Palette& colours);

    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    int scale() const { return scale_; }                 // 0 while there is no room for the picture
    bool pictureReady() const { return pictureReady_; }  // a frame has been presented

    void resize(int x, int y, int width, int height) override;
    // The picture grows no larger than `scale`, whatever room it has.
    void setLargestScale(int scale);

protected:
    void draw() override;

private:
    void fitPicture();
    // Writes `bands` of `frame` into the picture, once the server has read it.
    void scaleBands(const Bands& bands, const platform::FrameView& frame);
    int originX() const { return x() + (w() - pictureWidth_ * scale_) / 2; }
    int originY() const { return y() + (h() - pictureHeight_ * scale_) / 2; }

    int pictureWidth_;
    int pictureHeight_;
    int scale_ = 0;
    int largestScale_ = platform::MaxScale;
    ScreenImage image_;
    platform::FrameChanges changes_;
    platform::PixelTable table_{};
    platform::Palette tableColours_{};
    bool tableMade_ = false;
    bool pictureReady_ = false;  // the image holds the last frame
};

}  // namespace desktop

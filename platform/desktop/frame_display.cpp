// Painting the game window's client area with the game's paletted frame.
#include <FL/Fl_Window.H>

#include "platform/desktop/frame_widget.h"
#include "platform/desktop/game_window.h"

struct platform::PaintContext {};

namespace {
platform::PaintContext thePaint;
}  // namespace

namespace platform {

void clientSize(int& width, int& height) {
    const desktop::FrameWidget* frame = desktop::frameWidget();
    width = frame == nullptr ? 0 : frame->pictureWidth();
    height = frame == nullptr ? 0 : frame->pictureHeight();
}

// The screen is true colour: there is no hardware palette to realise, since
// every present brings its own colours.
void realisePalette(const Palette&) {}

void presentFrame(const FrameView& frame, const Palette& colours) {
    desktop::FrameWidget* widget = desktop::frameWidget();
    if (widget != nullptr) widget->present(frame, colours);
}

// FLTK keeps the last frame and redraws it by itself; the game only learns that
// a paint happened, as the window procedure expects.
void repaintWindow() {
    desktop::dispatchWindowEvent({WindowEvent::Kind::Paint, 0});
}

PaintContext* beginPaint() {
    return &thePaint;
}

void endPaint(PaintContext*) {}

}  // namespace platform

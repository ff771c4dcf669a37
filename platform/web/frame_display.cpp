// The game's paletted frame on the page's canvas: the canvas holds it at scale 1,
// and the browser enlarges it by the whole number of device pixels the page can
// show (image-rendering: pixelated), so nothing is smoothed and the page puts
// only frame pixels on the canvas. Only the rows that changed since the last
// frame are put there; an unchanged frame costs a comparison.
#include <vector>

#include "platform/frame_changes.h"
#include "platform/frame_scaler.h"
#include "platform/platform.h"
#include "platform/web/game_window.h"
#include "platform/web/page_calls.h"

struct platform::PaintContext {};

namespace {

platform::PaintContext thePaint;
std::vector<std::uint32_t> pixels;
platform::FrameChanges changes;
int shownScale = 0;

// ImageData keeps red, green, blue, alpha in that order in memory.
constexpr platform::PixelLayout CanvasLayout{0, 8, 16};
constexpr std::uint32_t Opaque = 0xFF000000u;

}  // namespace

namespace platform {

void clientSize(int& width, int& height) {
    const bool shown = web::windowProcedure() != nullptr;
    width = shown ? web::pictureWidth() : 0;
    height = shown ? web::pictureHeight() : 0;
}

// The canvas is true colour: every present brings its own colours.
void realisePalette(const Palette&) {}

void presentFrame(const FrameView& frame, const Palette& colours) {
    if (web::windowProcedure() == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
        return;
    frostoFramePresented();
    const int scale = frostoPictureScale(frame.width, frame.height, web::requestedScale());
    // A new scale is drawn afresh, whole.
    if (scale != shownScale) {
        frostoScalePicture(frame.width, frame.height, scale);
        changes.forget();
    }
    shownScale = scale;
    const auto& bands = changes.update(frame, colours);
    if (bands.empty()) return;
    PixelTable table = makePixelTable(colours, CanvasLayout);
    for (std::uint32_t& pixel : table) pixel |= Opaque;
    pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (const FrameChanges::Band& band : bands) {
        scaleRows(frame, table, 1, {pixels.data(), static_cast<std::size_t>(frame.width)}, band.first,
                  band.end);
        frostoShowPicture(pixels.data(), frame.width, frame.height, band.first, band.end - band.first);
    }
}

// The canvas keeps the last frame by itself; the game only learns that a paint
// happened, as the window procedure expects.
void repaintWindow() {
    web::dispatchWindowEvent({WindowEvent::Kind::Paint, 0});
}

PaintContext* beginPaint() {
    return &thePaint;
}

void endPaint(PaintContext*) {}

}  // namespace platform

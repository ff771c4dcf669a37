// The game's paletted frame on the page's canvas: scaled here by whole pixels to
// the scale the page can show, and put on the canvas one device pixel for one
// canvas pixel, so that the browser never smooths it. Only the rows that changed
// since the last frame are put there; an unchanged frame costs a comparison.
#include <emscripten.h>

#include <vector>

#include "platform/frame_changes.h"
#include "platform/frame_scaler.h"
#include "platform/platform.h"
#include "platform/web/game_window.h"

struct platform::PaintContext {};

namespace {

platform::PaintContext thePaint;
std::vector<std::uint32_t> scaled;
platform::FrameChanges changes;
int shownScale = 0;

// ImageData keeps red, green, blue, alpha in that order in memory.
constexpr platform::PixelLayout CanvasLayout{0, 8, 16};
constexpr std::uint32_t Opaque = 0xFF000000u;

}  // namespace

// The largest whole scale at which the picture fits the page's area in device
// pixels, or the scale asked for when one was.
EM_JS(int, frostoPictureScale, (int width, int height, int asked),
      { return Module.frostoPage.pictureScale(width, height, asked); });
EM_JS(void, frostoFramePresented, (), { Module.frostoPage.framePresented(); });
// Rows `top` up to `top + rows` of the scaled picture onto the canvas.
EM_JS(void, frostoShowPicture, (const std::uint32_t* pixels, int width, int height, int top, int rows), {
    Module.frostoPage.showPicture(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                                  height, top, rows);
});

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
    // A new scale is a new canvas, with nothing on it yet.
    if (scale != shownScale) changes.forget();
    shownScale = scale;
    const auto& bands = changes.update(frame, colours);
    if (bands.empty()) return;
    PixelTable table = makePixelTable(colours, CanvasLayout);
    for (std::uint32_t& pixel : table) pixel |= Opaque;
    const int width = frame.width * scale;
    const int height = frame.height * scale;
    scaled.resize(static_cast<std::size_t>(width) * height);
    for (const FrameChanges::Band& band : bands) {
        scaleRows(frame, table, scale, {scaled.data(), static_cast<std::size_t>(width)}, band.first,
                  band.end);
        frostoShowPicture(scaled.data(), width, height, band.first * scale, (band.end - band.first) * scale);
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

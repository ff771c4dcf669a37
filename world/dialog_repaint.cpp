/*
 * Presents the last frame again between beginPaint and endPaint; without a frame surface the
 * painting is still begun and ended.
 */
#include "world/dialog_repaint.h"

#include "graphics/frame_surface.h"
#include "platform/platform.h"
#include "world/world.h"

void repaintBehindDialog() {
    platform::repaintWindow();
    platform::PaintContext* paint = platform::beginPaint();
    if (frameSurface != nullptr) frameSurface->present();
    platform::endPaint(paint);
}

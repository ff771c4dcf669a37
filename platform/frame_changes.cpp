/*
 * Finds the rows of a frame that differ from the frame before by comparing each with a packed
 * copy, which is brought up to date in the same pass. Pixels are palette indices, so a change of
 * colours alone makes every row count as changed. The bands returned live in the object and are
 * overwritten by the next update.
 */
#include "platform/frame_changes.h"

#include <cstring>

namespace platform {

namespace {

bool sameColours(const Palette& a, const Palette& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
    }
    return true;
}

}  // namespace

const std::vector<FrameChanges::Band>& FrameChanges::update(const FrameView& frame, const Palette& colours) {
    bands_.clear();
    // An unusable frame reports no change and leaves the remembered one as it was.
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return bands_;
    const bool everything =
        !known_ || frame.width != width_ || frame.height != height_ || !sameColours(colours, colours_);
    if (everything) {
        width_ = frame.width;
        height_ = frame.height;
        colours_ = colours;
        rows_.assign(static_cast<std::size_t>(width_) * height_, 0);
        known_ = true;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width_);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* now = frame.pixels + static_cast<std::size_t>(y) * frame.stride;
        std::uint8_t* seen = rows_.data() + static_cast<std::size_t>(y) * rowBytes;
        if (!everything && std::memcmp(now, seen, rowBytes) == 0) continue;
        std::memcpy(seen, now, rowBytes);
        // Joins a row to the band that ends just above it: changed rows 3, 4 and 7 give the bands
        // 3 to 5 and 7 to 8.
        if (!bands_.empty() && bands_.back().end == y) {
            bands_.back().end = y + 1;
        } else {
            bands_.push_back({y, y + 1});
        }
    }
    return bands_;
}

}  // namespace platform

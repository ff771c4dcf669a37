// What changed since the last present. A backend that hands the picture to a
// display server sends only the rows that differ, and nothing when none does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

class FrameChanges {
public:
    // Consecutive changed rows: first up to, not including, end.
    struct Band {
        int first = 0;
        int end = 0;
    };

    // Compares `frame` and `colours` with what the last call saw and remembers
    // them. Returns the bands of rows that differ, top first. Every row differs
    // on the first call, after forget(), and when the size or the colours change.
    const std::vector<Band>& update(const FrameView& frame, const Palette& colours);

    // The next update reports every row: what was shown is gone.
    void forget() { known_ = false; }

    // The frame the last update saw, rows packed; empty before the first.
    FrameView lastFrame() const { return {rows_.empty() ? nullptr : rows_.data(), width_, width_, height_}; }

private:
    std::vector<std::uint8_t> rows_;  // the last frame, width x height, rows packed
    Palette colours_{};
    int width_ = 0;
    int height_ = 0;
    bool known_ = false;
    std::vector<Band> bands_;
};

}  // namespace platform

// Presented frames are recorded: a checksum of every one, and the last one whole.
#include "platform/frame_scaler.h"
#include "platform/headless/headless_state.h"
#include "protocol/fnv1a.h"

using headless::detail::state;

namespace {

// Covers the palette indices only, so two frames that differ just in their colours have the same
// checksum.
std::uint32_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    Fnv1a hash;
    hash.add(bytes.data(), bytes.size());
    return hash.hash();
}

}  // namespace

namespace platform {

void clientSize(int& width, int& height) {
    // The headless window always has the game's client area, so pictures can be
    // recorded also in tests that make no window.
    const auto& description = state().windowDescription;
    width = state().windowExists ? description.clientWidth : 421;
    height = state().windowExists ? description.clientHeight : 271;
}

// The colours are ignored here; presentFrame records those that come with each frame.
void realisePalette(const Palette&) {
    ++state().paletteRealisations;
}

void presentFrame(const FrameView& frame, const Palette& colours) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width) return;
    auto& recorded = state().lastFrame;
    recorded.width = frame.width;
    recorded.height = frame.height;
    recorded.colours = colours;
    recorded.at = headless::clock();
    recorded.indices.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.pixels + static_cast<std::size_t>(y) * frame.stride;
        std::copy(row, row + frame.width,
                  recorded.indices.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
    }
    state().frameChecksums.push_back(fnv1a(recorded.indices));
    state().presentTimes.push_back(recorded.at);
}

}  // namespace platform

namespace headless {

std::size_t presentCount() {
    return detail::state().frameChecksums.size();
}
std::uint32_t presentedAt(std::size_t index) {
    return detail::state().presentTimes.at(index);
}
std::uint32_t frameChecksum(std::size_t index) {
    return detail::state().frameChecksums.at(index);
}
const PresentedFrame& lastFrame() {
    return detail::state().lastFrame;
}
int paletteRealisations() {
    return detail::state().paletteRealisations;
}

// Built anew from the recorded indices and colours on each call. A frame of 421 x 271 at scale 2
// gives a picture of 842 x 542.
ScreenPicture screenPicture() {
    const PresentedFrame& frame = detail::state().lastFrame;
    const int scale = detail::state().windowScale;
    ScreenPicture picture;
    if (!detail::state().windowExists || scale <= 0 || frame.indices.empty()) return picture;
    picture.width = frame.width * scale;
    picture.height = frame.height * scale;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // The recorded rows are packed, so the stride equals the width.
    const platform::FrameView view{frame.indices.data(), frame.width, frame.width, frame.height};
    // The default layout puts red at bit 16, green at 8 and blue at 0, which gives the 0x00RRGGBB
    // that ScreenPicture promises.
    platform::scaleRows(view, platform::makePixelTable(frame.colours, platform::PixelLayout{}), scale,
                        {picture.pixels.data(), static_cast<std::size_t>(picture.width)}, 0, frame.height);
    return picture;
}

}  // namespace headless

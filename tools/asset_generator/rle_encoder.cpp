/*
 * Packs a picture's palette indices into the run-length form. encodeRle writes the header and cuts
 * the pixels into stretches of one index; appendStretch chooses literals or runs for each. Rows
 * are not kept apart, so a stretch may go on from the end of one row into the next.
 */
#include "tools/asset_generator/rle_encoder.h"

#include <stdexcept>
#include <string>

namespace assets {

namespace {

constexpr char Magic[] = "qvk/rle";
constexpr std::uint8_t RunMarker = 0xFF;
constexpr std::size_t ShortestRun = 4;
constexpr std::size_t LongestRun = 255;

// Keeps the low 16 bits only, so encodeRle checks the size before calling it.
void appendBigEndian16(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void appendStretch(std::vector<std::uint8_t>& bytes, std::uint8_t index, std::size_t length) {
    // A run costs three bytes, so up to three pixels are no longer as literals.
    if (length < ShortestRun) {
        bytes.insert(bytes.end(), length, index);
        return;
    }
    while (length > 0) {
        std::size_t run = std::min(length, LongestRun);
        // A full run that would leave 1 to 3 pixels gives a few of its own to the last run.
        const std::size_t rest = length - run;
        // For 257 pixels a run of 255 would leave 2, so the runs become 253 and 4. For 600 they
        // are 255, 255 and 90.
        if (rest > 0 && rest < ShortestRun) run = length - ShortestRun;
        bytes.insert(bytes.end(), {RunMarker, index, static_cast<std::uint8_t>(run)});
        length -= run;
    }
}

}  // namespace

std::vector<std::uint8_t> encodeRle(const Picture& picture) {
    if (picture.width < 0 || picture.height < 0 || picture.width > 0xFFFF || picture.height > 0xFFFF) {
        throw std::invalid_argument("a picture of " + std::to_string(picture.width) + " x " +
                                    std::to_string(picture.height) + " does not fit the format");
    }
    // Seven characters, without the string's closing zero.
    std::vector<std::uint8_t> bytes(Magic, Magic + 7);
    appendBigEndian16(bytes, picture.width);
    appendBigEndian16(bytes, picture.height);
    const auto& pixels = picture.pixels;
    for (std::size_t start = 0; start < pixels.size();) {
        // Testing the first pixel is enough, as the whole stretch has the same index.
        if (pixels[start] == RunMarker) throw std::invalid_argument("a picture uses index 255");
        std::size_t end = start + 1;
        while (end < pixels.size() && pixels[end] == pixels[start]) ++end;
        appendStretch(bytes, pixels[start], end - start);
        start = end;
    }
    return bytes;
}

}  // namespace assets

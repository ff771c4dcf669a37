/*
 * Wraps samples in a complete WAVE file in memory: the RIFF header, a format chunk and a data
 * chunk. The bytes are appended strictly in order, so the sizes are worked out before the data
 * they describe.
 */
#include "tools/asset_generator/wav_writer.h"

#include <string_view>

#include "tools/asset_generator/little_endian.h"

namespace assets {

namespace {

// Adds the characters alone, without a closing zero, as the four-letter chunk names need.
void appendText(std::vector<std::uint8_t>& bytes, std::string_view text) {
    for (const char c : text) bytes.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::uint8_t> waveFile(const std::vector<std::uint8_t>& samples) {
    constexpr std::uint32_t FormatChunkSize = 16;
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    std::vector<std::uint8_t> bytes;
    appendText(bytes, "RIFF");
    // Counts everything after this field, including the pad byte: 5 samples give 4 + 24 + 14 = 42,
    // in a file of 50 bytes.
    appendLittle32(bytes, 4 + (8 + FormatChunkSize) + (8 + dataSize + dataSize % 2));
    appendText(bytes, "WAVE");
    appendText(bytes, "fmt ");
    appendLittle32(bytes, FormatChunkSize);
    appendLittle16(bytes, 1);  // PCM
    appendLittle16(bytes, 1);  // mono
    appendLittle32(bytes, SampleRate);
    appendLittle32(bytes, SampleRate);  // bytes per second: one byte per sample
    appendLittle16(bytes, 1);           // block align
    appendLittle16(bytes, 8);           // bits per sample
    appendText(bytes, "data");
    // The pad byte is not counted here: 5 samples are stored as 5, though 6 bytes follow.
    appendLittle32(bytes, dataSize);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    if (dataSize % 2 != 0) bytes.push_back(SilenceSample);  // chunks are padded to an even length
    return bytes;
}

}  // namespace assets

// WAVE resources: whole RIFF files of 8-bit unsigned mono PCM.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

constexpr int SampleRate = 8000;
constexpr std::uint8_t SilenceSample = 128;

std::vector<std::uint8_t> waveFile(const std::vector<std::uint8_t>& samples);

}  // namespace assets

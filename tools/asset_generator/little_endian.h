// Little-endian fields of the bitmap and RIFF headers.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

inline void appendLittle16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 16; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendLittle32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace assets

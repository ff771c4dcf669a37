// How long a WAVE resource plays, read from its RIFF header: the backends that
// cannot ask a sound device wait this long for a sound played to its end.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {

// Length in milliseconds of a RIFF WAVE file; 0 when it is not one.
inline std::uint32_t waveLengthMs(const ResourceBytes& wave) {
    auto little32 = [](const std::uint8_t* bytes) {
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    };
    if (wave.size < 12 || std::memcmp(wave.data, "RIFF", 4) != 0 ||
        std::memcmp(wave.data + 8, "WAVE", 4) != 0) {
        return 0;
    }
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= wave.size) {
        const std::uint32_t chunkSize = little32(wave.data + at + 4);
        const std::uint8_t* body = wave.data + at + 8;
        const std::size_t available = wave.size - at - 8;
        if (std::memcmp(wave.data + at, "fmt ", 4) == 0 && chunkSize >= 16 && available >= 16) {
            byteRate = little32(body + 8);
        } else if (std::memcmp(wave.data + at, "data", 4) == 0 && byteRate > 0) {
            const std::uint64_t dataSize = chunkSize < available ? chunkSize : available;
            return static_cast<std::uint32_t>(dataSize * 1000 / byteRate);
        }
        if (chunkSize > available) break;
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return 0;
}

}  // namespace platform

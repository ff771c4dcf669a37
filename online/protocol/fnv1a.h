// 32-bit FNV-1a: the hash of a game executable's fingerprint, and of the
// checksums the tests and the headless backend keep of frames and game states.
#pragma once

#include <cstddef>
#include <cstdint>

class Fnv1a {
public:
    void add(const void* bytes, std::size_t count) {
        const auto* byte = static_cast<const std::uint8_t*>(bytes);
        for (std::size_t i = 0; i < count; ++i) hash_ = (hash_ ^ byte[i]) * 16777619u;
    }

    std::uint32_t hash() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

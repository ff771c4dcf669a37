// FNV-1a. The 32-bit hash is that of a game executable's fingerprint, and of the
// checksums the tests and the headless backend keep of frames and game states;
// the 64-bit one is a replay's key, which the service keeps in its database.
#pragma once

#include <cstddef>
#include <cstdint>

template <typename Hash, Hash Offset, Hash Prime>
class BasicFnv1a {
public:
    void add(const void* bytes, std::size_t count) {
        const auto* byte = static_cast<const std::uint8_t*>(bytes);
        for (std::size_t i = 0; i < count; ++i) hash_ = static_cast<Hash>((hash_ ^ byte[i]) * Prime);
    }

    Hash hash() const { return hash_; }

private:
    Hash hash_ = Offset;
};

using Fnv1a = BasicFnv1a<std::uint32_t, 2166136261u, 16777619u>;
using Fnv1a64 = BasicFnv1a<std::uint64_t, 14695981039346656037u, 1099511628211u>;

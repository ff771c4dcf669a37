// The fingerprint of a game executable: 32-bit FNV-1a over every byte of the
// file, with the number of bytes it was taken over. The game sends both with a
// score; the service knows those of the released builds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/fnv1a.h"

class Fingerprint {
public:
    void add(const std::uint8_t* bytes, std::size_t count) {
        hash_.add(bytes, count);
        byteCount_ += count;
    }

    std::uint32_t hash() const { return hash_.hash(); }
    std::uint64_t byteCount() const { return byteCount_; }

private:
    Fnv1a hash_;
    std::uint64_t byteCount_ = 0;
};

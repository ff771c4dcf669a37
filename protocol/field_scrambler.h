// The scramble of the score form's fields: every byte combined by exclusive-or
// with the 8-byte key, in turn, and written as two upper-case hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr std::size_t ScrambleKeySize = 8;
using ScrambleKey = std::array<std::uint8_t, ScrambleKeySize>;

// Reads a key written as 16 hexadecimal digits, spaces between them allowed
// ("4672 6f73 746f 3938"); nothing else is a key.
constexpr std::optional<ScrambleKey> parseScrambleKey(std::string_view text) {
    constexpr std::size_t MaxKeyTextLength = 64;
    if (text.size() > MaxKeyTextLength) return std::nullopt;
    ScrambleKey key{};
    std::size_t digits = 0;
    for (const char c : text) {
        if (c == ' ') continue;
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0 || digits == 2 * ScrambleKeySize) return std::nullopt;
        key[digits / 2] = static_cast<std::uint8_t>(key[digits / 2] * 16 + value);
        ++digits;
    }
    if (digits != 2 * ScrambleKeySize) return std::nullopt;
    return key;
}

// Writes the scrambled form of `source` and a terminator into `destination`; only
// whole bytes that fit in `capacity` are written. The two must not overlap.
void scrambleInto(const ScrambleKey& key, std::string_view source, char* destination, std::size_t capacity);

// The text that `hex` is the scrambled form of; nothing when `hex` has an odd
// length or a character that is not a hexadecimal digit.
std::optional<std::string> unscramble(const ScrambleKey& key, std::string_view hex);

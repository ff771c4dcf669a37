/*
 * Turns bytes into keyed hexadecimal text and back. Both directions pick the key byte by the
 * byte's position from the start, so a text cut from the middle of a field reads back wrongly
 * unless the cut falls on a multiple of the key's size.
 */
#include "protocol/field_scrambler.h"

#include <algorithm>

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void scrambleInto(const ScrambleKey& key, std::string_view source, char* destination, std::size_t capacity) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    if (capacity == 0) return;
    // One place is kept for the terminator: capacity 6 takes (6 - 1) / 2 = 2 bytes, and a longer
    // source is cut short.
    const std::size_t count = std::min(source.size(), (capacity - 1) / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value =
            static_cast<std::uint8_t>(static_cast<unsigned char>(source[i]) ^ key[i % ScrambleKeySize]);
        destination[2 * i] = Hex[value >> 4];
        destination[2 * i + 1] = Hex[value & 15];
    }
    destination[2 * count] = '\0';
}

std::optional<std::string> unscramble(const ScrambleKey& key, std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string text(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = hexDigitValue(hex[2 * i]);
        const int low = hexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        text[i] = static_cast<char>((high * 16 + low) ^ key[i % ScrambleKeySize]);
    }
    return text;
}

/*
 * Packs bytes into form text and reads them back, both by way of a 24-bit group filled from the
 * top: three bytes on one side, four six-bit characters on the other. A short last group gives
 * fewer characters, and the decoder tells the number of bytes from the text's length alone.
 */
#include "protocol/form_text.h"

#include <algorithm>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string encodeFormBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        // One byte left gives two characters, two give three: the single byte 0xFF becomes "_w".
        const std::size_t characters = left > 2 ? 4 : left + 1;
        for (std::size_t c = 0; c < characters; ++c) text += Alphabet[(group >> (18 - 6 * c)) & 63];
    }
    return text;
}

bool decodeFormBytes(std::string_view text, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 4 == 1) return false;
    // Checked before anything is decoded: 6 characters stand for 3 + 1 = 4 bytes.
    if (text.size() / 4 * 3 + (text.size() % 4 == 0 ? 0 : text.size() % 4 - 1) > maxBytes) return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::size_t characters = std::min<std::size_t>(4, text.size() - i);
        std::uint32_t group = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const int value = c < characters ? sextet(text[i + c]) : 0;
            // Groups already decoded stay in `bytes` on failure, so callers must go by the result.
            if (value < 0) return false;
            group |= static_cast<std::uint32_t>(value) << (18 - 6 * c);
        }
        // Bits an encoder leaves 0 past the last byte must be 0: one text per bytes.
        const std::size_t byteCount = characters - 1;
        // "_w" leaves the low 16 bits 0 and passes; "_x" would also give 0xFF but sets bit 12, so
        // it is refused.
        if ((group & ((1u << (24 - 8 * byteCount)) - 1)) != 0) return false;
        for (std::size_t b = 0; b < byteCount; ++b)
            bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * b)));
    }
    return true;
}

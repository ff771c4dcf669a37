/*
 * Converts text between Windows-1252 and UTF-8, one character at a time with its Unicode number as
 * the middle step. One way, unicodeOf widens a byte and appendUtf8 writes it out; the other way,
 * decodeUtf8 reads a character and byteOf looks for its byte. windows1252FromUtf8 puts a mark for
 * what it cannot convert, while fitsWindows1252 takes the same steps only to tell whether that
 * would happen.
 */
#include "platform/formats/text_encoding.h"

#include <array>
#include <cstdint>

namespace formats {

namespace {

// Unicode of the bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char Unknown = '?';

char32_t unicodeOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t{byte};
}

// The Windows-1252 byte of `c`, or -1 when the code page has none.
int byteOf(char32_t c) {
    // Outside 0x80 to 0x9F the byte and the Unicode number are equal. Within that range the table
    // decides: U+0081 is found at index 1 and gives 0x81, while U+0080 is not in the table and
    // gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Three bytes are enough, since nothing unicodeOf returns lies above 0xFFFF. The euro sign,
// 0x20AC, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character at `at`, moving `at` past it. Returns -1 for a
// malformed sequence (overlong, surrogate, out of range or cut short), after
// which `at` has moved past the first byte only.
std::int32_t decodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t c = 0;
    // The least number that needs this many bytes; a smaller result is an overlong form, such as
    // C0 80 for zero, and is refused below.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
        return -1;
    }
    std::size_t next = at;
    for (int i = 0; i < length; ++i, ++next) {
        if (next >= text.size()) return -1;
        const auto byte = static_cast<unsigned char>(text[next]);
        if ((byte & 0xC0) != 0x80) return -1;
        c = c << 6 | (byte & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    // Only a character that passed every test moves `at` past its continuation bytes.
    at = next;
    return static_cast<std::int32_t>(c);
}

}  // namespace

std::string utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char byte : text) appendUtf8(out, unicodeOf(static_cast<unsigned char>(byte)));
    return out;
}

std::string windows1252FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::int32_t c = decodeUtf8(text, at);
        const int byte = c < 0 ? -1 : byteOf(static_cast<char32_t>(c));
        out += byte < 0 ? Unknown : static_cast<char>(byte);
    }
    return out;
}

bool fitsWindows1252(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::int32_t c = decodeUtf8(utf8, at);
        // The sign is tested first, because -1 from the decoder is no character and must not reach
        // byteOf.
        if (c < 0 || byteOf(static_cast<char32_t>(c)) < 0) return false;
    }
    return true;
}

}  // namespace formats

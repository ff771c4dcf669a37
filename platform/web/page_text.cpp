/*
 * Converts the game's text for the page, escaping after the conversion to UTF-8.
 */
#include "platform/web/page_text.h"

#include <cstdio>

#include "platform/formats/text_encoding.h"

namespace web {

std::string utf8(const char* windows1252) {
    return formats::utf8FromWindows1252(windows1252 == nullptr ? "" : windows1252);
}

std::string jsonText(std::string_view windows1252) {
    std::string quoted = "\"";
    for (const char c : formats::utf8FromWindows1252(windows1252)) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace web

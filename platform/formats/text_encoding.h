// The game speaks Windows-1252; FLTK speaks UTF-8. Every text that crosses
// between them goes through these two conversions.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// Every Windows-1252 byte has a Unicode character; the five bytes the code page
// leaves undefined are carried as the C1 controls of the same number.
std::string utf8FromWindows1252(std::string_view text);

// A character that Windows-1252 cannot hold, and every malformed UTF-8
// sequence, becomes "?".
std::string windows1252FromUtf8(std::string_view text);

// True when `text` is well-formed UTF-8 and every character fits Windows-1252.
bool fitsWindows1252(std::string_view utf8);

}  // namespace formats

// The game speaks Windows-1252; the Windows program uses the wide-character
// functions, so its texts read right whatever the system's own code page is.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

std::wstring wideFromWindows1252(std::string_view text);

// A character that Windows-1252 cannot hold becomes "?".
std::string windows1252FromWide(std::wstring_view text);

}  // namespace win32

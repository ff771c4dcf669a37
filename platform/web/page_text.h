// Texts on their way to the page: the game's Windows-1252 as UTF-8, and as a
// JSON string for descriptions the page builds its menu and dialogs from.
#pragma once

#include <string>
#include <string_view>

namespace web {

// A null text is the empty text.
std::string utf8(const char* windows1252);

// `windows1252` as a quoted JSON string of UTF-8.
std::string jsonText(std::string_view windows1252);

}  // namespace web

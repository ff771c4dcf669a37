// The game types and sends its text in Windows-1252; the pages and the database keep UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace service {

// The text in UTF-8; none when it holds a byte the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D), which no address the game lets a player type can hold.
std::optional<std::string> utf8FromWindows1252(std::string_view text);

}  // namespace service

// The three pages of the information dialog: Windows-1252 text, a heading line,
// an empty line, then paragraphs (one line each, wrapped by the field) with an
// empty line between them; every line ends with "\r\n".
#pragma once

#include <cstdint>

// The page for `selector` (0 the game rules, 1 the competition rules, 2 about
// Vimmla), or null for any other value.
const char* infoText(std::int32_t selector);

// Bytes as a form value that needs no percent-encoding: the URL-safe base64
// alphabet (A-Z a-z 0-9 - _), four characters per three bytes, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string encodeFormBytes(const std::vector<std::uint8_t>& bytes);

// False when the text holds any other character, has a length no encoding
// gives, or stands for more than `maxBytes` bytes.
bool decodeFormBytes(std::string_view text, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// How both backends hand a control's text to a dialog procedure: at most
// capacity - 1 bytes and a terminator, as DialogHost::getItemText promises.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

inline std::size_t copyText(const std::string& text, char* buffer, std::size_t capacity) {
    if (capacity == 0) return 0;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

}  // namespace platform

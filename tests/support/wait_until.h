// Waiting for what a test expects another program to show, looked at ten times a second.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace support {

// True as soon as the condition holds, false if it still does not once the time is up.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

}  // namespace support

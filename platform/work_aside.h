// Work that must not hold up the window system: it runs on a thread of its own
// while the calling thread goes on serving the windows.
#pragma once

#include <functional>

namespace platform {

// Runs `work` on a thread of its own and calls `serve` again and again until it
// has finished. When no thread can be had, `work` runs here instead, and the
// windows stand still meanwhile.
void runAside(const std::function<void()>& work, const std::function<void()>& serve);

}  // namespace platform

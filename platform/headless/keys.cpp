/*
 * Answers the program's key polls from two flags per key that test scripts set: a held key reads
 * as down until it is let go, while a press is used up by the first poll.
 */
#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace platform {

bool keyState(Key key) {
    const auto index = static_cast<std::size_t>(key);
    const bool result = state().held[index] || state().pressed[index];
    state().pressed[index] = false;
    return result;
}

}  // namespace platform

namespace headless {

void setKeyHeld(platform::Key key, bool held) {
    detail::state().held[static_cast<std::size_t>(key)] = held;
}
void pressKey(platform::Key key) {
    detail::state().pressed[static_cast<std::size_t>(key)] = true;
}
void releaseAllKeys() {
    detail::state().held = {};
    detail::state().pressed = {};
}

}  // namespace headless

#include "actors/keyboard.h"

#include "platform/platform.h"

void Keyboard::poll() {
    using platform::Key;
    const bool left = platform::keyState(Key::Left);
    const bool right = platform::keyState(Key::Right);
    const bool up = platform::keyState(Key::Up);
    const bool down = platform::keyState(Key::Down);
    const bool space = platform::keyState(Key::Space);
    // Of two opposite keys held together, right and down win.
    dx = right ? 1 : (left ? -1 : 0);
    dy = down ? 1 : (up ? -1 : 0);
    fire = space ? 1 : 0;
    if (recording != nullptr) {
        // What the platform answered, both keys of a pair included: playing it back
        // answers the same queries the same way.
        recording->record(static_cast<std::uint8_t>(
            (left ? ReplayKeys::Left : 0) | (right ? ReplayKeys::Right : 0) | (up ? ReplayKeys::Up : 0) |
            (down ? ReplayKeys::Down : 0) | (space ? ReplayKeys::Space : 0)));
    }
}

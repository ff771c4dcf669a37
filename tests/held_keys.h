// Keys held on the headless backend as the test fixtures write them.
#pragma once

#include <string>

#include "platform/headless/headless.h"

// "L", "R", "U", "D", "S" (space) in any combination; "" or "-" for none.
inline void holdKeys(const std::string& keys) {
    using platform::Key;
    headless::releaseAllKeys();
    for (const char key : keys) {
        switch (key) {
            case 'L':
                headless::setKeyHeld(Key::Left, true);
                break;
            case 'R':
                headless::setKeyHeld(Key::Right, true);
                break;
            case 'U':
                headless::setKeyHeld(Key::Up, true);
                break;
            case 'D':
                headless::setKeyHeld(Key::Down, true);
                break;
            case 'S':
                headless::setKeyHeld(Key::Space, true);
                break;
            default:
                break;
        }
    }
}

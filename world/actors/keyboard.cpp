#include "world/actors/keyboard.h"

#include "platform/platform.h"

namespace {

// Asks the platform for each key in the order the game always has; the answers as ReplayKeys bits.
std::uint8_t queryKeys() {
    using platform::Key;
    std::uint8_t keys = 0;
    if (platform::keyState(Key::Left)) keys |= ReplayKeys::Left;
    if (platform::keyState(Key::Right)) keys |= ReplayKeys::Right;
    if (platform::keyState(Key::Up)) keys |= ReplayKeys::Up;
    if (platform::keyState(Key::Down)) keys |= ReplayKeys::Down;
    if (platform::keyState(Key::Space)) keys |= ReplayKeys::Space;
    return keys;
}

}  // namespace

void Keyboard::poll() {
    const std::uint8_t keys = playback != nullptr ? playback->next() : queryKeys();
    const bool left = (keys & ReplayKeys::Left) != 0;
    const bool right = (keys & ReplayKeys::Right) != 0;
    const bool up = (keys & ReplayKeys::Up) != 0;
    const bool down = (keys & ReplayKeys::Down) != 0;
    const bool space = (keys & ReplayKeys::Space) != 0;
    // Of two opposite keys held together, right and down win (keysTheGameReads says the same).
    dx = right ? 1 : (left ? -1 : 0);
    dy = down ? 1 : (up ? -1 : 0);
    fire = space ? 1 : 0;
    // Recorded as the game reads them: no actor reads fire, so space is not kept.
    if (recording != nullptr) recording->record(keys);
}

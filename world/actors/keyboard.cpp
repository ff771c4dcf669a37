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
    // Of two opposite keys held together one wins; which, keysTheGameReads alone says.
    const std::uint8_t read = keysTheGameReads(keys);
    dx = ((read & ReplayKeys::Right) != 0 ? 1 : 0) - ((read & ReplayKeys::Left) != 0 ? 1 : 0);
    dy = ((read & ReplayKeys::Down) != 0 ? 1 : 0) - ((read & ReplayKeys::Up) != 0 ? 1 : 0);
    fire = (keys & ReplayKeys::Space) != 0 ? 1 : 0;
    // Recorded as the game reads them: no actor reads fire, so space is not kept.
    if (recording != nullptr) recording->record(keys);
}

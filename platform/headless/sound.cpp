// Sounds are recorded, not heard. A sound played to its end moves the clock by
// its length, read from the WAVE resource's header.
#include "platform/headless/headless_state.h"
#include "platform/wave_length.h"

namespace platform {

void playSound(int waveId, SoundMode mode) {
    auto& state = headless::detail::state();
    state.sounds.push_back({waveId, mode, headless::clock()});
    if (mode != SoundMode::ToEnd) return;
    ResourceBytes wave;
    if (findResource(ResourceType::Wave, ResourceName::number(waveId), wave) == ResourceLookup::Found) {
        headless::detail::advance(waveLengthMs(wave));
    }
}

}  // namespace platform

namespace headless {

const std::vector<PlayedSound>& sounds() {
    return detail::state().sounds;
}

}  // namespace headless

// The sounds through WebAudio. Browsers let a page sound only after the player
// has touched it, so until the first key or touch the game goes on in silence;
// a sound played to its end is waited for by its length either way.
#include "platform/platform.h"
#include "platform/wave_length.h"
#include "platform/web/page_calls.h"

namespace platform {

void playSound(int waveId, SoundMode mode) {
    ResourceBytes wave;
    if (findResource(ResourceType::Wave, ResourceName::number(waveId), wave) != ResourceLookup::Found) return;
    frostoPlayWave(waveId, wave.data, wave.size);
    if (mode == SoundMode::ToEnd) sleepMilliseconds(waveLengthMs(wave));
}

}  // namespace platform

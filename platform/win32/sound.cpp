// The game's sounds by PlaySound from the WAVE resources: asynchronous (a new
// sound replaces the one playing) or to the end. Without a sound device a sound
// played to its end still takes its length, so the game keeps its timing.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/platform.h"
#include "platform/wave_length.h"
#include "platform/win32/game_window.h"

namespace platform {

void playSound(int waveId, SoundMode mode) {
    if (waveId <= 0 || waveId > 0xFFFF) return;
    const DWORD flags = SND_RESOURCE | SND_NODEFAULT | (mode == SoundMode::Async ? SND_ASYNC : SND_SYNC);
    if (PlaySoundW(MAKEINTRESOURCEW(waveId), win32::programInstance(), flags) || mode != SoundMode::ToEnd)
        return;
    ResourceBytes wave;
    if (findResource(ResourceType::Wave, ResourceName::number(waveId), wave) == ResourceLookup::Found)
        Sleep(waveLengthMs(wave));
}

}  // namespace platform

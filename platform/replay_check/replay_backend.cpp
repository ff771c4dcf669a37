// The backend the service plays replays on: no window, no sound device, no
// keyboard and no wall clock. The clock is virtual and moves only by a sound
// played to its end, as long as the sound is: so the time the game spent in its
// death sounds comes out of the replay too. The keys come from the replay itself.
#include <cstdio>

#include "platform/embedded_resources.h"
#include "platform/platform.h"
#include "platform/wave_length.h"

namespace platform {

namespace {
std::uint32_t virtualClock = 0;
}  // namespace

std::uint32_t milliseconds() {
    return virtualClock;
}

void sleepMilliseconds(std::uint32_t ms) {
    virtualClock += ms;
}

void sleepUntil(std::uint32_t due) {
    if (due - virtualClock < 0x80000000u) virtualClock = due;
}

std::int64_t calendarSeconds() {
    return 0;
}

bool keyState(Key) {
    return false;
}

void playSound(int waveId, SoundMode mode) {
    if (mode != SoundMode::ToEnd) return;
    ResourceBytes wave;
    if (findResource(ResourceType::Wave, ResourceName::number(waveId), wave) == ResourceLookup::Found)
        virtualClock += waveLengthMs(wave);
}

ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    return embedded::lookUp(type, name, bytes);
}

void clientSize(int& width, int& height) {
    width = 0;
    height = 0;
}

void realisePalette(const Palette&) {}

void presentFrame(const FrameView&, const Palette&) {}

bool readFile(const char*, std::vector<std::uint8_t>&, std::size_t) {
    return false;
}

bool environmentVariable(const char*, std::string&) {
    return false;
}

void debugText(const char* text) {
    if (text != nullptr && text[0] != '\0') std::fprintf(stderr, "%s\n", text);
}

}  // namespace platform

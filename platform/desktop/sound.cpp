// The game's sounds through SDL's audio subsystem (and nothing else of SDL).
// Each WAVE resource is converted once to the device's format and kept; a sound
// replaces whatever is playing. Without a device the game plays on in silence,
// and a sound played to its end still takes its length, so the game's timing
// does not depend on having speakers.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/game_window.h"

namespace {

// A WAVE resource in the device's format, with the length it plays.
struct Sound {
    std::vector<std::uint8_t> samples;
    std::uint32_t lengthMs = 0;
};

constexpr std::uint32_t DrainMarginMs = 300;  // never wait much past a sound's length

struct Audio {
    bool opened = false;  // open was tried
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceFormat{};
    std::map<int, Sound> sounds;  // by WAVE id; a sound that cannot be read is kept empty
};

Audio audio;

void closeAudio() {
    if (audio.device != 0) SDL_CloseAudioDevice(audio.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.device = 0;
}

void openAudio() {
    if (audio.opened) return;
    audio.opened = true;
    // SDL would otherwise turn SIGINT and SIGTERM into events that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::debugText((std::string("no sound: ") + SDL_GetError()).c_str());
        return;
    }
    std::atexit(closeAudio);
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &audio.deviceFormat, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (audio.device == 0) {
        platform::debugText((std::string("no sound: ") + SDL_GetError()).c_str());
        return;
    }
    SDL_PauseAudioDevice(audio.device, 0);
}

std::uint32_t lengthOf(const SDL_AudioSpec& format, std::uint32_t bytes) {
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes == 0 || format.freq <= 0) return 0;
    return static_cast<std::uint32_t>(std::uint64_t{bytes} / frameBytes * 1000 /
                                      static_cast<std::uint32_t>(format.freq));
}

// Reads the RIFF file and converts it to the device's format (when there is a device).
Sound decode(const platform::ResourceBytes& bytes) {
    Sound sound;
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (bytes.size > INT_MAX) return sound;
    SDL_RWops* reader = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
    if (reader == nullptr || SDL_LoadWAV_RW(reader, 1, &source, &data, &size) == nullptr) return sound;
    sound.lengthMs = lengthOf(source, size);
    if (audio.device == 0) {
        SDL_FreeWAV(data);
        return sound;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, audio.deviceFormat.format,
                          audio.deviceFormat.channels, audio.deviceFormat.freq) < 0) {
        SDL_FreeWAV(data);
        return sound;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(data, data + size, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(size);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return sound;
    buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    sound.samples = std::move(buffer);
    return sound;
}

const Sound* soundOf(int waveId) {
    const auto known = audio.sounds.find(waveId);
    if (known != audio.sounds.end()) return &known->second;
    platform::ResourceBytes bytes;
    if (platform::findResource(platform::ResourceType::Wave, platform::ResourceName::number(waveId), bytes) !=
        platform::ResourceLookup::Found) {
        return nullptr;
    }
    return &audio.sounds.emplace(waveId, decode(bytes)).first->second;
}

// Returns when the device has played what was queued and its own buffer, but
// not before the sound's length nor long after it.
void waitForEnd(std::uint32_t started, std::uint32_t lengthMs) {
    const std::uint32_t deviceBufferMs =
        audio.deviceFormat.freq > 0
            ? static_cast<std::uint32_t>(audio.deviceFormat.samples) * 1000 / audio.deviceFormat.freq
            : 0;
    const std::uint32_t latest = lengthMs + deviceBufferMs + DrainMarginMs;
    const auto elapsed = [started] { return platform::milliseconds() - started; };
    while (SDL_GetQueuedAudioSize(audio.device) > 0 && elapsed() < latest) platform::sleepMilliseconds(2);
    // The last samples are in the device's own buffer now.
    const std::uint32_t end = std::min(std::max(elapsed() + deviceBufferMs, lengthMs), latest);
    const std::uint32_t now = elapsed();
    if (now < end) platform::sleepMilliseconds(end - now);
}

}  // namespace

namespace desktop {

void prepareSound() {
    openAudio();
}

}  // namespace desktop

namespace platform {

void playSound(int waveId, SoundMode mode) {
    openAudio();
    const Sound* sound = soundOf(waveId);
    if (sound == nullptr) return;
    if (audio.device == 0) {
        if (mode == SoundMode::ToEnd) sleepMilliseconds(sound->lengthMs);
        return;
    }
    const std::uint32_t started = milliseconds();
    SDL_ClearQueuedAudio(audio.device);
    if (!sound->samples.empty()) {
        SDL_QueueAudio(audio.device, sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    }
    if (mode == SoundMode::ToEnd) waitForEnd(started, sound->lengthMs);
}

}  // namespace platform

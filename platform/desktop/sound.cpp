// The game's sounds through SDL's audio subsystem (and nothing else of SDL).
// Each WAVE resource is converted once to the device's format and kept; a sound
// replaces whatever is playing. Without a device the game plays on in silence,
// and a sound played to its end still takes its length, so the game's timing
// does not depend on having speakers. The device is closed a second after the
// last sound has ended and opened again for the next: an open device streams
// silence, and so keeps a core busy, for as long as it is open.
#include <FL/Fl.H>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/game_window.h"
#include "platform/desktop/sdl_library.h"

namespace {

// A WAVE resource in the device's format, with the length it plays.
struct Sound {
    std::vector<std::uint8_t> samples;
    std::uint32_t lengthMs = 0;
};

constexpr std::uint32_t DrainMarginMs = 300;  // never wait much past a sound's length
constexpr double LingerSeconds = 1.0;         // silence before the device is closed

struct Audio {
    bool opened = false;     // open was tried
    bool available = false;  // a device could be had, so one can be again
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceFormat{};
    std::map<int, Sound>
        sounds;  // by WAVE id, in the device's format; a sound that cannot be read is kept empty
};

Audio audio;

// The functions of SDL's audio that the sounds use, found once SDL is loaded.
struct AudioCalls {
    decltype(&SDL_BuildAudioCVT) buildAudioCvt = nullptr;
    decltype(&SDL_ClearQueuedAudio) clearQueuedAudio = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_ConvertAudio) convertAudio = nullptr;
    decltype(&SDL_FreeWAV) freeWav = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) queueAudio = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) loadWavRw = nullptr;
};

AudioCalls calls;

bool bindCalls() {
    return desktop::sdl::bind(calls.buildAudioCvt, "SDL_BuildAudioCVT") &&
           desktop::sdl::bind(calls.clearQueuedAudio, "SDL_ClearQueuedAudio") &&
           desktop::sdl::bind(calls.closeAudioDevice, "SDL_CloseAudioDevice") &&
           desktop::sdl::bind(calls.convertAudio, "SDL_ConvertAudio") &&
           desktop::sdl::bind(calls.freeWav, "SDL_FreeWAV") &&
           desktop::sdl::bind(calls.getError, "SDL_GetError") &&
           desktop::sdl::bind(calls.getQueuedAudioSize, "SDL_GetQueuedAudioSize") &&
           desktop::sdl::bind(calls.openAudioDevice, "SDL_OpenAudioDevice") &&
           desktop::sdl::bind(calls.pauseAudioDevice, "SDL_PauseAudioDevice") &&
           desktop::sdl::bind(calls.queueAudio, "SDL_QueueAudio") &&
           desktop::sdl::bind(calls.rwFromConstMem, "SDL_RWFromConstMem") &&
           desktop::sdl::bind(calls.loadWavRw, "SDL_LoadWAV_RW");
}

// While SDL looks for a device, the audio libraries print complaints of their
// own on standard error (eight lines from ALSA without a sound card); the game
// says it once, in its own words, so their output goes nowhere meanwhile.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

void closeAudio() {
    if (audio.device != 0) calls.closeAudioDevice(audio.device);
    desktop::sdl::stopSubsystem(SDL_INIT_AUDIO);
    audio.device = 0;
}

void openAudio() {
    if (audio.opened) return;
    audio.opened = true;
    std::string error;
    bool started = false;
    {
        const QuietStandardError quiet;
        started = desktop::sdl::startSubsystem(SDL_INIT_AUDIO, error);
    }
    if (started && !bindCalls()) {
        desktop::sdl::stopSubsystem(SDL_INIT_AUDIO);
        error = "SDL lacks its audio functions";
        started = false;
    }
    if (!started) {
        platform::debugText(("no sound: " + error).c_str());
        return;
    }
    std::atexit(closeAudio);
    audio.available = true;
}

// Opens the device unless it is open; false when there is none to be had.
bool haveDevice() {
    openAudio();
    if (audio.device != 0) return true;
    if (!audio.available) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    {
        const QuietStandardError quiet;
        audio.device = calls.openAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    }
    if (audio.device == 0) {
        platform::debugText((std::string("no sound: ") + calls.getError()).c_str());
        // A device that never opened will not; one that did is tried again for the next sound.
        if (audio.deviceFormat.freq == 0) audio.available = false;
        return false;
    }
    // Sounds converted for another format are converted again.
    if (obtained.freq != audio.deviceFormat.freq || obtained.format != audio.deviceFormat.format ||
        obtained.channels != audio.deviceFormat.channels) {
        audio.sounds.clear();
    }
    audio.deviceFormat = obtained;
    calls.pauseAudioDevice(audio.device, 0);
    return true;
}

void closeWhenSilent(void*) {
    if (audio.device == 0) return;
    if (calls.getQueuedAudioSize(audio.device) > 0) {
        Fl::repeat_timeout(LingerSeconds, closeWhenSilent);
        return;
    }
    calls.closeAudioDevice(audio.device);
    audio.device = 0;
}

// The device closes `seconds` from now, or later if a sound is still queued then.
void closeAfter(double seconds) {
    Fl::remove_timeout(closeWhenSilent);
    Fl::add_timeout(seconds, closeWhenSilent);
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
    SDL_RWops* reader = calls.rwFromConstMem(bytes.data, static_cast<int>(bytes.size));
    if (reader == nullptr || calls.loadWavRw(reader, 1, &source, &data, &size) == nullptr) return sound;
    sound.lengthMs = lengthOf(source, size);
    if (audio.device == 0) {
        calls.freeWav(data);
        return sound;
    }
    SDL_AudioCVT cvt;
    if (calls.buildAudioCvt(&cvt, source.format, source.channels, source.freq, audio.deviceFormat.format,
                            audio.deviceFormat.channels, audio.deviceFormat.freq) < 0) {
        calls.freeWav(data);
        return sound;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(data, data + size, buffer.begin());
    calls.freeWav(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(size);
    if (cvt.needed && calls.convertAudio(&cvt) != 0) return sound;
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
    while (calls.getQueuedAudioSize(audio.device) > 0 && elapsed() < latest) platform::sleepMilliseconds(2);
    // The last samples are in the device's own buffer now.
    const std::uint32_t end = std::min(std::max(elapsed() + deviceBufferMs, lengthMs), latest);
    const std::uint32_t now = elapsed();
    if (now < end) platform::sleepMilliseconds(end - now);
}

}  // namespace

namespace desktop {

void prepareSound() {
    if (haveDevice()) closeAfter(LingerSeconds);
}

}  // namespace desktop

namespace platform {

void playSound(int waveId, SoundMode mode) {
    haveDevice();
    const Sound* sound = soundOf(waveId);
    if (sound == nullptr) return;
    if (audio.device == 0) {
        if (mode == SoundMode::ToEnd) sleepMilliseconds(sound->lengthMs);
        return;
    }
    const std::uint32_t started = milliseconds();
    calls.clearQueuedAudio(audio.device);
    if (!sound->samples.empty()) {
        calls.queueAudio(audio.device, sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    }
    if (mode == SoundMode::ToEnd) waitForEnd(started, sound->lengthMs);
    closeAfter(sound->lengthMs / 1000.0 + LingerSeconds);
}

}  // namespace platform

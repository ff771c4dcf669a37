// The game's sounds through SDL's audio subsystem (and nothing else of SDL).
// Each WAVE resource is converted once to the device's format and kept; a sound
// replaces whatever is playing. Without a device the game plays on in silence,
// and a sound played to its end still takes its length, so the game's timing
// does not depend on having speakers. The device is opened for the first sound
// and closed a second after the last one has ended, on a thread of its own
// (platform/sound_keeper.h): an open device streams silence, and so keeps a core
// busy, for as long as it is open.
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
#include "platform/sound_keeper.h"
#include "platform/wave_length.h"

namespace {

// A WAVE resource in the device's format; empty when it cannot be read.
using Samples = std::vector<std::uint8_t>;

constexpr std::uint32_t LingerMs = 1000;  // silence before the device is closed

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

// SDL's default output device; the sound keeper's thread makes every call.
class SdlDevice final : public platform::AudioDevice {
public:
    bool open() override {
        if (!available_) return false;
        SDL_AudioSpec wanted{};
        wanted.freq = 22050;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        SDL_AudioSpec obtained{};
        {
            const QuietStandardError quiet;
            device_ = calls.openAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
        }
        if (device_ == 0) {
            platform::debugText((std::string("no sound: ") + calls.getError()).c_str());
            // A device that never opened will not; one that did is tried again for the next sound.
            if (format_.freq == 0) available_ = false;
            return false;
        }
        // Sounds converted for another format are converted again.
        if (obtained.freq != format_.freq || obtained.format != format_.format ||
            obtained.channels != format_.channels) {
            sounds_.clear();
        }
        format_ = obtained;
        calls.pauseAudioDevice(device_, 0);
        return true;
    }

    void close() override {
        calls.closeAudioDevice(device_);
        device_ = 0;
    }

    void start(int waveId) override {
        const Samples& samples = samplesOf(waveId);
        calls.clearQueuedAudio(device_);
        if (!samples.empty()) calls.queueAudio(device_, samples.data(), static_cast<Uint32>(samples.size()));
    }

    bool sounding() override { return calls.getQueuedAudioSize(device_) > 0; }

    std::uint32_t bufferMs() override {
        return format_.freq > 0 ? static_cast<std::uint32_t>(format_.samples) * 1000 / format_.freq : 0;
    }

private:
    // Reads the RIFF file and converts it to the device's format.
    Samples decode(const platform::ResourceBytes& bytes) const {
        Samples none;
        SDL_AudioSpec source{};
        Uint8* data = nullptr;
        Uint32 size = 0;
        if (bytes.size > INT_MAX) return none;
        SDL_RWops* reader = calls.rwFromConstMem(bytes.data, static_cast<int>(bytes.size));
        if (reader == nullptr || calls.loadWavRw(reader, 1, &source, &data, &size) == nullptr) return none;
        SDL_AudioCVT cvt;
        if (calls.buildAudioCvt(&cvt, source.format, source.channels, source.freq, format_.format,
                                format_.channels, format_.freq) < 0) {
            calls.freeWav(data);
            return none;
        }
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size) *
                                         static_cast<std::size_t>(cvt.len_mult));
        std::copy(data, data + size, buffer.begin());
        calls.freeWav(data);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(size);
        if (cvt.needed && calls.convertAudio(&cvt) != 0) return none;
        buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        return buffer;
    }

    const Samples& samplesOf(int waveId) {
        const auto known = sounds_.find(waveId);
        if (known != sounds_.end()) return known->second;
        platform::ResourceBytes bytes;
        const bool found =
            platform::findResource(platform::ResourceType::Wave, platform::ResourceName::number(waveId),
                                   bytes) == platform::ResourceLookup::Found;
        return sounds_.emplace(waveId, found ? decode(bytes) : Samples{}).first->second;
    }

    bool available_ = true;  // a device could be had, so one can be again
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec format_{};
    std::map<int, Samples>
        sounds_;  // by WAVE id, in the device's format; one that cannot be read is kept empty
};

struct Audio {
    bool started = false;                           // SDL's audio was tried
    std::unique_ptr<platform::SoundKeeper> keeper;  // while SDL's audio runs
};

Audio audio;

void stopAudio() {
    audio.keeper.reset();
    desktop::sdl::stopSubsystem(SDL_INIT_AUDIO);
}

// Starts SDL's audio for the first sound; false when there is none.
bool haveAudio() {
    if (audio.started) return audio.keeper != nullptr;
    audio.started = true;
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
        return false;
    }
    audio.keeper = std::make_unique<platform::SoundKeeper>(std::make_unique<SdlDevice>(), LingerMs);
    std::atexit(stopAudio);
    return true;
}

}  // namespace

namespace desktop {

void prepareSound() {
    if (haveAudio()) audio.keeper->prepare();
}

}  // namespace desktop

namespace platform {

void playSound(int waveId, SoundMode mode) {
    const std::uint32_t started = milliseconds();
    ResourceBytes wave;
    if (findResource(ResourceType::Wave, ResourceName::number(waveId), wave) != ResourceLookup::Found) return;
    const std::uint32_t lengthMs = waveLengthMs(wave);
    if (haveAudio()) {
        audio.keeper->play(waveId);
        if (mode == SoundMode::ToEnd) audio.keeper->waitForEnd(started, lengthMs);
    } else if (mode == SoundMode::ToEnd) {
        sleepMilliseconds(lengthMs);
    }
}

}  // namespace platform

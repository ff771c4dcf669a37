// Sounds are recorded, not heard. A sound played to its end moves the clock by
// its length, read from the WAVE resource's header. A test may add a stand-in
// sound device, run by the same keeper as the desktop's.
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/headless/headless_state.h"
#include "platform/wave_length.h"

namespace headless::detail {

struct SoundDeviceLog {
    std::mutex mutex;
    SoundDeviceRecord record;
};

}  // namespace headless::detail

namespace {

using headless::detail::SoundDeviceLog;

class SlowClosingDevice final : public platform::AudioDevice {
public:
    SlowClosingDevice(std::uint32_t closeMs, std::shared_ptr<SoundDeviceLog> log)
        : closeMs_(closeMs), log_(std::move(log)), programThread_(std::this_thread::get_id()) {}

    bool open() override {
        const std::lock_guard lock(log_->mutex);
        ++log_->record.opens;
        return true;
    }
    void close() override {
        const bool onProgramThread = std::this_thread::get_id() == programThread_;
        if (onProgramThread) {
            headless::detail::advance(closeMs_);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(closeMs_));
        }
        const std::lock_guard lock(log_->mutex);
        ++log_->record.closes;
        log_->record.closesOnProgramThread += onProgramThread ? 1 : 0;
    }
    void start(int waveId) override {
        const std::lock_guard lock(log_->mutex);
        log_->record.started.push_back(waveId);
    }
    bool sounding() override { return false; }
    std::uint32_t bufferMs() override { return 0; }

private:
    std::uint32_t closeMs_;
    std::shared_ptr<SoundDeviceLog> log_;
    std::thread::id programThread_;
};

}  // namespace

namespace platform {

void playSound(int waveId, SoundMode mode) {
    auto& state = headless::detail::state();
    const std::uint32_t started = headless::clock();
    state.sounds.push_back({waveId, mode, started});
    ResourceBytes wave;
    const bool found =
        findResource(ResourceType::Wave, ResourceName::number(waveId), wave) == ResourceLookup::Found;
    const std::uint32_t lengthMs = found ? waveLengthMs(wave) : 0;
    if (state.soundKeeper && found) {
        state.soundKeeper->play(waveId);
        if (mode == SoundMode::ToEnd) state.soundKeeper->waitForEnd(started, lengthMs);
    } else if (mode == SoundMode::ToEnd) {
        headless::detail::advance(lengthMs);
    }
}

}  // namespace platform

namespace headless {

const std::vector<PlayedSound>& sounds() {
    return detail::state().sounds;
}

void useSoundDevice(std::uint32_t closeMs) {
    auto& state = detail::state();
    state.soundKeeper.reset();
    state.soundDeviceLog = std::make_shared<detail::SoundDeviceLog>();
    state.soundKeeper = std::make_unique<platform::SoundKeeper>(
        std::make_unique<SlowClosingDevice>(closeMs, state.soundDeviceLog), 0);
}

SoundDeviceRecord soundDevice() {
    const auto& log = detail::state().soundDeviceLog;
    if (!log) return {};
    const std::lock_guard lock(log->mutex);
    return log->record;
}

}  // namespace headless

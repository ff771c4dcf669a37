// A sound device opened for the first sound and closed after a while of silence,
// both on a thread of its own: opening a device takes tens of milliseconds and
// closing one waits for its last buffer, and either would cost the game a picture.
// (A device kept open and merely paused would cost nothing to reopen, but it goes
// on streaming silence, and so waking the processor, for as long as it is open.)
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// An audio device as a backend has it. Every call comes from the keeper's thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool open() = 0;               // false when there is no device to be had now
    virtual void close() = 0;              // may wait for the device's last buffer
    virtual void start(int waveId) = 0;    // plays the sound, in place of the one playing
    virtual bool sounding() = 0;           // the last sound has samples left to hand over
    virtual std::uint32_t bufferMs() = 0;  // what the open device holds past what it was handed
};

class SoundKeeper {
public:
    // The device closes `lingerMs` after the last sound has ended.
    SoundKeeper(std::unique_ptr<AudioDevice> device, std::uint32_t lingerMs);
    ~SoundKeeper();  // closes the device and ends the thread
    SoundKeeper(const SoundKeeper&) = delete;
    SoundKeeper& operator=(const SoundKeeper&) = delete;

    // Opens the device now, ahead of the first sound; returns at once.
    void prepare();
    // Returns at once; the sound starts as soon as the device is open.
    void play(int waveId);
    // Returns when the sound asked for last has been heard to its end, on the
    // caller's clock (platform::milliseconds) since `startedAt`: never before
    // `lengthMs`, nor much after it, whatever the device does.
    void waitForEnd(std::uint32_t startedAt, std::uint32_t lengthMs) const;

private:
    void serve();

    std::unique_ptr<AudioDevice> device_;
    const std::uint32_t lingerMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int requested_ = -1;  // the wave waiting to start, or -1
    bool prepare_ = false;
    bool openHere_ = false;  // opened on the caller's thread, for want of one of its own
    bool stopping_ = false;
    std::atomic<bool> sounding_{false};  // a sound asked for and not yet heard to its end
    std::atomic<std::uint32_t> bufferMs_{0};
    std::thread thread_;
};

}  // namespace platform

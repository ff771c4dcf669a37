/*
 * Callers leave a request in fields guarded by mutex_ and notify wake_; serve(), on the keeper's
 * thread, takes it and calls the device with the mutex released, so a slow open or close does not
 * hold up play() or prepare(). sounding_ and bufferMs_ are atomic because waitForEnd() polls them
 * without the lock. Where no thread could be started, play() drives the device itself and
 * sounding_ stays false, so waitForEnd() goes by the sound's length alone.
 */
#include "platform/sound_keeper.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr std::uint32_t DrainMarginMs = 300;                  // never wait much past a sound's length
constexpr auto WatchInterval = std::chrono::milliseconds(5);  // how often a playing sound is looked at

}  // namespace

SoundKeeper::SoundKeeper(std::unique_ptr<AudioDevice> device, std::uint32_t lingerMs)
    : device_(std::move(device)), lingerMs_(lingerMs) {
    try {
        thread_ = std::thread([this] { serve(); });
    } catch (const std::system_error&) {
        // No thread to be had: the device opens on the caller's thread and stays open.
    }
}

SoundKeeper::~SoundKeeper() {
    if (!thread_.joinable()) {
        if (openHere_) device_->close();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SoundKeeper::prepare() {
    {
        const std::lock_guard lock(mutex_);
        prepare_ = true;
    }
    wake_.notify_one();
}

void SoundKeeper::play(int waveId) {
    if (!thread_.joinable()) {
        if (!openHere_) openHere_ = device_->open();
        if (openHere_) device_->start(waveId);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // One slot, not a queue: a second play() before serve() has taken the first replaces it.
        requested_ = waveId;
        sounding_ = true;
    }
    wake_.notify_one();
}

void SoundKeeper::serve() {
    using Clock = std::chrono::steady_clock;
    const auto linger = std::chrono::milliseconds(lingerMs_);
    bool open = false;
    Clock::time_point silentSince = Clock::now();
    std::unique_lock lock(mutex_);
    while (true) {
        if (requested_ >= 0 || prepare_) {
            // Taken and cleared before the mutex is released, so a play() arriving while the
            // device opens leaves a fresh request for the next pass.
            const int waveId = requested_;
            requested_ = -1;
            prepare_ = false;
            lock.unlock();
            if (!open) open = device_->open();
            if (open) bufferMs_ = device_->bufferMs();
            if (open && waveId >= 0) device_->start(waveId);
            lock.lock();
            // Without a device the sound is over at once; the caller still waits its length.
            if (requested_ < 0 && !open) sounding_ = false;
            silentSince = Clock::now();
            continue;
        }
        // Looked at after the requests, so one still pending at shutdown is handed to the device
        // first.
        if (stopping_) break;
        if (!open) {
            wake_.wait(lock);
            continue;
        }
        lock.unlock();
        const bool sounding = device_->sounding();
        lock.lock();
        if (sounding) {
            silentSince = Clock::now();
            wake_.wait_for(lock, WatchInterval);
            continue;
        }
        // A request that came in while the mutex was released keeps sounding_ true.
        if (requested_ < 0) sounding_ = false;
        if (Clock::now() - silentSince < linger) {
            wake_.wait_until(lock, silentSince + linger);
            continue;
        }
        lock.unlock();
        device_->close();
        open = false;
        lock.lock();
    }
    lock.unlock();
    if (open) device_->close();
}

void SoundKeeper::waitForEnd(std::uint32_t startedAt, std::uint32_t lengthMs) const {
    // With length 1000 and buffer 50, a device that runs dry at 960 gives an end of 1010, and
    // latest is 1350. If sounding_ is false from the start, the wait is about 1000. The unsigned
    // subtraction in elapsed() stays right when the clock wraps.
    const std::uint32_t bufferMs = bufferMs_;
    const std::uint32_t latest = lengthMs + bufferMs + DrainMarginMs;
    const auto elapsed = [startedAt] { return milliseconds() - startedAt; };
    while (sounding_ && elapsed() < latest) sleepMilliseconds(2);
    // The last samples are in the device's own buffer now.
    const std::uint32_t end = std::min(std::max(elapsed() + bufferMs, lengthMs), latest);
    const std::uint32_t now = elapsed();
    if (now < end) sleepMilliseconds(end - now);
}

}  // namespace platform

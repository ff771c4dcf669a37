// A number kept in the database that every service process moves (the boards'
// version), read from the database at most once every `interval` instead of on every
// page, so that a page read asks the database nothing. A move made through this
// process is seen at once; one made through another process within `interval` and
// the time of one question.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace service {

class SharedVersion {
public:
    using Clock = std::chrono::steady_clock;

    SharedVersion(Clock::duration interval, std::function<std::int64_t()> ask)
        : interval_(interval), ask_(std::move(ask)) {}

    // The number as the database had it at most `interval` ago and after every move
    // of this process; asks the database when the one known is older. Throws what the
    // question throws.
    std::int64_t current(Clock::time_point now = Clock::now());
    // This process has moved the number, and the move is committed.
    void moved();

private:
    struct Known {
        std::int64_t value = 0;
        Clock::time_point asked;
        std::uint64_t moves = 0;  // this process's moves before it was asked
    };

    Clock::duration interval_;
    std::function<std::int64_t()> ask_;
    std::mutex mutex_;
    std::uint64_t moves_ = 0;
    std::optional<Known> known_;
};

}  // namespace service

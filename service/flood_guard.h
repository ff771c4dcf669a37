// Slows down a client that sends forms faster than a person or a game would: each
// client address may send `perMinute` forms a minute, in bursts of up to that many.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace service {

class FloodGuard {
public:
    using Clock = std::chrono::steady_clock;

    explicit FloodGuard(unsigned perMinute) : perMinute_(perMinute) {}

    // Whether the client may send one more form now; counts it if so.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point filled;
    };

    double refill(Bucket& bucket, Clock::time_point now) const;

    unsigned perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace service

// Slows down a client that asks faster than a person or a game would: each client
// address may ask `perMinute` times a minute, in bursts of up to that many.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace service {

class FloodGuard {
public:
    using Clock = std::chrono::steady_clock;
    // Adds `taken` requests of the client to a count shared with other processes and
    // gives back what the shared allowance has left.
    using Share = std::function<double(const std::string& client, unsigned taken)>;

    explicit FloodGuard(unsigned perMinute) : perMinute_(perMinute) {}
    // Counted with every other process that shares: each request is counted here at
    // once, and told to `share` once a second a client, or sooner when a tenth of the
    // allowance waits to be told. So a client may get up to a tenth of its allowance
    // more from each process than from one.
    FloodGuard(unsigned perMinute, Share share) : perMinute_(perMinute), share_(std::move(share)) {}

    // Whether the client may ask once more now; counts it if so.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());
    // Tells the shared count what waits to be told of the clients last told a second or
    // more ago, or of every client when `everything` (as the process stops), so that no
    // count waits for the client's next request. Throws what `share` throws; what it did
    // not take waits for the next telling.
    void tellWaiting(bool everything = false, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point filled;
        unsigned untold = 0;  // requests not yet told to the shared count
        Clock::time_point told;
    };

    double refill(Bucket& bucket, Clock::time_point now) const;
    // Tells `share` of `taken` requests of the client, without the lock (so that other
    // clients wait for no database), and lowers the client's bucket to what is left.
    void tell(const std::string& client, unsigned taken);

    unsigned perMinute_;
    Share share_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace service

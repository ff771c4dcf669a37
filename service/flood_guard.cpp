/*
 * Keeps a token bucket for each client under one mutex: a form costs one token, and tokens come
 * back with elapsed time up to the allowance.
 */
#include "service/flood_guard.h"

#include <algorithm>
#include <iterator>

namespace service {

namespace {

// Past this many clients the full buckets are forgotten, so the table stays small.
constexpr std::size_t MaxClients = 10000;

}  // namespace

// With perMinute_ 30, ten seconds bring back 5 tokens. Fractions are kept, so frequent calls lose
// nothing.
double FloodGuard::refill(Bucket& bucket, Clock::time_point now) const {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.filled).count();
    bucket.tokens = std::min<double>(perMinute_, bucket.tokens + minutes * perMinute_);
    bucket.filled = now;
    return bucket.tokens;
}

bool FloodGuard::allow(const std::string& client, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (buckets_.size() >= MaxClients) {
        for (auto entry = buckets_.begin(); entry != buckets_.end();) {
            // A full bucket equals the one a new client gets, so erasing it changes no later
            // answer.
            entry = refill(entry->second, now) >= perMinute_ ? buckets_.erase(entry) : std::next(entry);
        }
    }
    auto [place, added] = buckets_.try_emplace(client, Bucket{static_cast<double>(perMinute_), now});
    Bucket& bucket = place->second;
    if (!added) refill(bucket, now);
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

}  // namespace service

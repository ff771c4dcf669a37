/*
 * Decides from a local token bucket for each client and, when share_ is set, reports the requests
 * taken in batches to a shared count. The answer can only lower the local bucket. Since share_
 * runs without the mutex, each batch is taken out of untold before the call and put back if the
 * call throws.
 */
#include "service/http/flood_guard.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace service {

using namespace std::chrono_literals;

namespace {

// Past this many clients the full buckets are forgotten, so the table stays small.
constexpr std::size_t MaxClients = 10000;

}  // namespace

double FloodGuard::refill(Bucket& bucket, Clock::time_point now) const {
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.filled).count();
    bucket.tokens = std::min<double>(perMinute_, bucket.tokens + minutes * perMinute_);
    bucket.filled = now;
    return bucket.tokens;
}

bool FloodGuard::allow(const std::string& client, Clock::time_point now) {
    unsigned telling = 0;
    {
        const std::lock_guard lock(mutex_);
        if (buckets_.size() >= MaxClients) {
            for (auto entry = buckets_.begin(); entry != buckets_.end();) {
                entry = refill(entry->second, now) >= perMinute_ ? buckets_.erase(entry) : std::next(entry);
            }
        }
        // A told time one second back makes a new client's first request be told at once.
        auto [place, added] =
            buckets_.try_emplace(client, Bucket{static_cast<double>(perMinute_), now, 0, now - 1s});
        Bucket& bucket = place->second;
        if (!added) refill(bucket, now);
        // Refused, nothing needs telling: the shared allowance has no more left than this one.
        if (bucket.tokens < 1) return false;
        bucket.tokens -= 1;
        ++bucket.untold;
        // At 120 a minute, 12 untold requests are told before the second is over; below 20 a
        // minute the threshold is 1, so each request is told.
        if (!share_ || (now - bucket.told < 1s && bucket.untold < std::max(1u, perMinute_ / 10))) return true;
        // Emptied under the lock, so that no other thread tells the same requests again.
        telling = std::exchange(bucket.untold, 0);
        bucket.told = now;
    }
    tell(client, telling);
    return true;
}

// Takes mutex_ itself, so callers must have released it.
void FloodGuard::tell(const std::string& client, unsigned taken) {
    double left = 0;
    try {
        left = share_(client, taken);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        // Looked up anew because the sweep in allow may have erased the bucket during the call.
        if (const auto place = buckets_.find(client); place != buckets_.end()) place->second.untold += taken;
        throw;
    }
    const std::lock_guard lock(mutex_);
    // Taking the smaller value keeps requests counted during the call from being given back.
    if (const auto place = buckets_.find(client); place != buckets_.end())
        place->second.tokens = std::min(place->second.tokens, left);
}

void FloodGuard::tellWaiting(bool everything, Clock::time_point now) {
    if (!share_) return;
    // Batches are copied out first, because share_ must not run under the lock and the map may
    // change meanwhile.
    std::vector<std::pair<std::string, unsigned>> waiting;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [client, bucket] : buckets_) {
            if (bucket.untold == 0 || (!everything && now - bucket.told < 1s)) continue;
            waiting.emplace_back(client, std::exchange(bucket.untold, 0));
            bucket.told = now;
        }
    }
    for (auto told = waiting.begin(); told != waiting.end(); ++told) {
        try {
            tell(told->first, told->second);
        } catch (...) {
            // The database is away: the rest wait as well.
            const std::lock_guard lock(mutex_);
            // Starts after the failed client, whose batch tell has already put back.
            for (auto rest = std::next(told); rest != waiting.end(); ++rest) {
                if (const auto place = buckets_.find(rest->first); place != buckets_.end())
                    place->second.untold += rest->second;
            }
            throw;
        }
    }
}

}  // namespace service

#include "service/storage/shared_version.h"

namespace service {

std::int64_t SharedVersion::current(Clock::time_point now) {
    std::unique_lock lock(mutex_);
    if (known_ && known_->moves == moves_ && now - known_->asked < interval_) return known_->value;
    const std::uint64_t moves = moves_;
    lock.unlock();
    // Asked without the lock: pages that still have a fresh number do not wait for the
    // database. Several may ask at once when it runs out; the latest answer is kept.
    const std::int64_t value = ask_();
    lock.lock();
    if (!known_ || (moves >= known_->moves && now >= known_->asked)) known_ = Known{value, now, moves};
    return value;
}

void SharedVersion::moved() {
    const std::lock_guard lock(mutex_);
    ++moves_;
}

}  // namespace service

#include "service/site/boards_cache.h"

namespace service {

WebResponse BoardsCache::page(std::int64_t version, std::int64_t day,
                              const std::function<WebResponse()>& render) {
    const std::pair key(version, day);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (keptFor_ == key) return kept_;
        if (!rendering_) break;
        rendered_.wait(lock);
    }
    rendering_ = true;
    lock.unlock();
    // Rendered outside the lock: readers of a kept page never wait for it.
    std::optional<WebResponse> rendered;
    try {
        rendered = render();
    } catch (...) {
        lock.lock();
        rendering_ = false;
        rendered_.notify_all();
        throw;
    }
    lock.lock();
    rendering_ = false;
    if (rendered->status == 200 && (!keptFor_ || *keptFor_ <= key)) {
        keptFor_ = key;
        kept_ = *rendered;
    }
    rendered_.notify_all();
    return *rendered;
}

}  // namespace service

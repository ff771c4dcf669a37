#include "service/boards_cache.h"

namespace service {

WebResponse BoardsCache::page(std::int64_t version, std::int64_t day,
                              const std::function<WebResponse()>& render) {
    const std::pair key(version, day);
    {
        const std::lock_guard lock(mutex_);
        if (keptFor_ == key) return kept_;
    }
    // Rendered outside the lock: readers of the kept page never wait for it.
    WebResponse rendered = render();
    if (rendered.status == 200) {
        const std::lock_guard lock(mutex_);
        if (!keptFor_ || *keptFor_ <= key) {
            keptFor_ = key;
            kept_ = rendered;
        }
    }
    return rendered;
}

}  // namespace service

/*
 * Keeps one rendered page under its version and day, and makes and compares the ETags for it. A
 * caller whose key does not match either claims the rendering through `rendering_` or waits; a
 * woken waiter checks again from the start, and renders itself if no fitting page was kept.
 */
#include "service/site/boards_cache.h"

#include "protocol/fnv1a.h"

namespace service {

namespace {

std::string_view withoutWeakness(std::string_view etag) {
    return etag.starts_with("W/") ? etag.substr(2) : etag;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string boardsEtag(std::int64_t version, std::int64_t day, std::string_view page) {
    Fnv1a64 hash;
    hash.add(page.data(), page.size());
    return "W/\"" + std::to_string(version) + "-" + std::to_string(day) + "-" + std::to_string(hash.hash()) +
           "\"";
}

bool namesEtag(std::string_view ifNoneMatch, std::string_view etag) {
    if (trimmed(ifNoneMatch) == "*") return true;
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        if (withoutWeakness(trimmed(ifNoneMatch.substr(0, comma))) == withoutWeakness(etag)) return true;
        // Without a further comma the rest becomes empty, which ends the loop.
        ifNoneMatch = comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
    }
    return false;
}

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
        // The flag must fall and the waiters must wake on failure too, or later callers would wait
        // forever for a page nobody is rendering.
        lock.lock();
        rendering_ = false;
        rendered_.notify_all();
        throw;
    }
    lock.lock();
    rendering_ = false;
    // Pairs compare by version, then day, so a slow rendering for (4, 10) cannot replace a kept
    // (5, 10). Its caller still gets it.
    if (rendered->status == 200 && (!keptFor_ || *keptFor_ <= key)) {
        keptFor_ = key;
        kept_ = *rendered;
    }
    rendered_.notify_all();
    return *rendered;
}

}  // namespace service

// The front page with the boards as last rendered, kept until the boards change
// (the database's boards version moves) or the day turns, so that reading the
// boards costs one small question to the database.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "service/http/web_exchange.h"

namespace service {

class BoardsCache {
public:
    // The kept page when it was rendered for this version and day; otherwise `render`'s,
    // kept when it is a page (status 200). One request renders at a time: the others
    // wait for its page instead of each rendering the same boards.
    WebResponse page(std::int64_t version, std::int64_t day, const std::function<WebResponse()>& render);

private:
    std::mutex mutex_;
    std::condition_variable rendered_;
    bool rendering_ = false;
    std::optional<std::pair<std::int64_t, std::int64_t>> keptFor_;
    WebResponse kept_;
};

// The front page's ETag: the boards' version and the day it was rendered for, and a hash of
// the page, which also moves when a new service renders the same boards otherwise. Weak, as
// the page goes out compressed or not.
std::string boardsEtag(std::int64_t version, std::int64_t day, std::string_view page);

// Whether an If-None-Match names `etag`, by the weak comparison (W/ aside), or is "*".
bool namesEtag(std::string_view ifNoneMatch, std::string_view etag);

}  // namespace service

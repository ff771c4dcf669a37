// One line per answered request in the combined log format that web servers
// write and log tools read:
//   client - - [21/Dec/2026:05:33:00 +0000] "GET / HTTP/1.1" 200 1234 "referer" "user agent"
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "service/http/http_server.h"

namespace service {

// The line, with quotes, backslashes and control characters from outside escaped, and
// the request's path without its query.
std::string accessLogLine(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::int64_t secondsSince1970);

// The log, written by a thread of its own through a bounded buffer, so that a
// full disk or a reader that stops reading standard output costs lines, never
// the serving.
class AccessLog {
public:
    // `setting`: the path of a file to append to, "-" for standard output, "none"
    // for no log. Throws when the file cannot be opened.
    explicit AccessLog(const std::string& setting, std::size_t bufferBytes = 1 << 20);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    bool enabled() const { return shared_ != nullptr; }
    // Never waits: a line that finds the buffer full is dropped, and counted.
    void write(const std::string& line);
    // Opens the file again by its path (after it was moved aside), before the next line.
    void reopen();
    std::uint64_t droppedLines() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread writer_;
};

}  // namespace service

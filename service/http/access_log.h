// One line per answered request in the combined log format that web servers
// write and log tools read:
//   client - - [21/Dec/2026:05:33:00 +0000] "GET / HTTP/1.1" 200 1234 "referer" "user agent"
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "service/http/http_server.h"

namespace service {

// The line, with quotes, backslashes and control characters from outside escaped.
std::string accessLogLine(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::int64_t secondsSince1970);

// The log the service appends a line to for every answer.
class AccessLog {
public:
    // `setting` is the file to append to, "-" for standard output or "none" for no log;
    // throws when the file cannot be opened.
    explicit AccessLog(const std::string& setting);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // On the server's thread only.
    void write(const HttpRequest& request, int status, std::size_t bodyBytes, std::int64_t secondsSince1970);

private:
    std::FILE* file_;
};

}  // namespace service

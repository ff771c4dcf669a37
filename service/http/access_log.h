// One line per answered request in the combined log format that web servers
// write and log tools read:
//   client - - [21/Dec/2026:05:33:00 +0000] "GET / HTTP/1.1" 200 1234 "referer" "user agent"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "service/http/http_server.h"

namespace service {

// The line, with quotes, backslashes and control characters from outside escaped, and
// the request's path without its query.
std::string accessLogLine(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::int64_t secondsSince1970);

}  // namespace service

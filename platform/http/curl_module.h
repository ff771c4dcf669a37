// The HTTP module behind the name "WinINet", built on libcurl opened at run time
// (dlopen of libcurl.so.4 at the first open; tried again after a failure), so the
// game runs without libcurl and its registration then reports the missing library.
//
// A request is one whole exchange inside HttpSendRequestA: an HTTP/1.1 POST to
// http://host:port/object with the agent name and the caller's header lines,
// proxies taken from the environment (http_proxy, no_proxy) as curl does. Any
// reply that arrives is a sent request, whatever its HTTP status, which
// HttpQueryInfoA tells; a redirect is never followed. At most 16384 bytes of the
// reply body are kept; the transfer stops once they have arrived.
//
// A dead or silent server cannot hold the game: name resolution and connecting
// together are bounded by ConnectTimeoutMs, the whole exchange by TotalTimeoutMs,
// and a timeout fails the send like any other error.
//
// InternetGetLastResponseInfoA reports the last failure of the calling thread as
// 12000 + the curl error code (12028 for a timeout, 12007 for a refused
// connection), with curl's text; the numbers never meet the service's statuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace curlmodule {

constexpr long ConnectTimeoutMs = 15000;
constexpr long TotalTimeoutMs = 30000;
constexpr unsigned long ErrorBase = 12000;

// The module's handle, or null when libcurl cannot be loaded.
void* open();

// One of the module's eight functions by name (see platform::http), or null.
void* find(void* module, const char* name);

// One HTTP GET of http://host:port/path beside the module (the seed of a new
// game), the whole of it, name resolution and connecting included, bounded by
// `timeoutMs`. True when the answer's status is 200: at most `maxBytes` of its
// body in `body`, the transfer stopped once they have come. Safe from any thread.
bool get(const char* host, std::uint16_t port, const char* path, long timeoutMs, std::size_t maxBytes,
         std::string& body);

// Tests lower the bounds so that a silent server fails in a moment; the game
// never calls this.
void setTimeouts(long connectMs, long totalMs);

}  // namespace curlmodule

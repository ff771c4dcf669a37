// The service's HTTP/1.1 server: one thread serves every socket, event-driven, so
// a connection costs memory and never a thread; the answers are worked out on
// worker pools apart from it. Every connection has deadlines (for the next
// request to begin, for its header, for its body), and the connections are bounded
// in all and per client address.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/http/web_exchange.h"
#include "service/http/worker_pool.h"

namespace service {

struct HttpLimits {
    std::chrono::milliseconds idle{15000};     // from the connection or the last answer to the next request
    std::chrono::milliseconds request{10000};  // for the header once it has begun, then again for the body
    std::size_t connections = 10000;
    std::size_t connectionsPerClient = 64;
    std::size_t headerBytes = 8192;
    std::size_t bodyBytes = 16384;
    // The one path whose bodies may be longer (the game's score form, which carries its replay).
    std::string longBodyPath;
    std::size_t longBodyBytes = 0;
    // The proxies in front: their connections are not bounded per address, and for
    // their requests the client is the last X-Forwarded-For address.
    std::vector<std::string> proxies;
};

struct HttpRequest {
    std::string method;
    std::string target;   // as sent
    std::string version;  // "HTTP/1.1"
    std::string path;     // percent-decoded
    std::string query;    // as sent, after the '?'
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string client;  // the sender's address (see HttpLimits::proxies)

    // The header's value (names in any case), or empty.
    std::string header(std::string_view name) const;
};

class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    // The pool the request is answered on.
    virtual WorkerPool& poolFor(const HttpRequest& request) = 0;
    // Called on that pool.
    virtual WebResponse answer(const HttpRequest& request) = 0;
    // What the client gets when the pool's queue is full, or when its request was
    // refused before it was read whole (413: the body is too long).
    virtual WebResponse refusal(const HttpRequest& request, int status) = 0;
    // After the answer went out (or failed to), on the server's thread; `took` is
    // from the whole request having arrived.
    virtual void answered(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::chrono::steady_clock::duration took) = 0;
};

class HttpServer {
public:
    HttpServer(const HttpLimits& limits, HttpHandler& handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The port listened on (the one chosen when 0 was asked), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop() and the requests in flight are answered.
    void serve();
    // Safe from any thread: takes no new connection, closes those waiting for a
    // request, and lets serve() return once the others have their answers.
    void stop();
    // Safe from any thread.
    std::size_t openConnections() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// "%41b+c" as "Ab c" (a '+' is a space only in a query or a form).
std::string percentDecoded(std::string_view text, bool plusIsSpace);

}  // namespace service

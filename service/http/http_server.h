// The service's HTTP/1.1 server: one thread serves every socket, event-driven, so
// a connection costs memory and never a thread; the answers are worked out on
// worker pools apart from it. Every connection has deadlines (for the next
// request to begin, for its header, for its body), and the connections are bounded
// in all and per client address. A full table makes room: a new connection takes
// the place of the one that has waited longest for a request (then of the one
// slowest to send its header), and the wait for a next request shortens as the
// table fills.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/http/web_exchange.h"
#include "service/http/worker_pool.h"

namespace service {

// The first four are the operator's, from the service's settings.
struct HttpLimits {
    std::chrono::milliseconds idle{};     // from the connection or the last answer to the next request
    std::chrono::milliseconds request{};  // for the header once it has begun, then again for the body
    std::size_t connections = 0;
    std::size_t connectionsPerClient = 0;
    std::size_t headerBytes = 8192;
    std::size_t bodyBytes = 16384;
    // The one path whose bodies may be longer (the game's score form, which carries its replay).
    std::string longBodyPath;
    std::size_t longBodyBytes = 0;
    // The proxies in front: their connections are not bounded per address, and for
    // their requests the client is the address the nearest of them saw (from the
    // X-Forwarded-For lines, walking back past these proxies only).
    std::vector<std::string> proxies;
    // Every connection begins with a PROXY protocol header (version 2), which names
    // the client; a connection without one, or from an address not among the
    // proxies (when they are given), is closed. X-Forwarded-For is then not read.
    bool proxyProtocol = false;
};

// What became of connections, counted since the start.
struct ConnectionCounts {
    std::uint64_t evicted = 0;           // made room for a new one in a full table
    std::uint64_t refused = 0;           // closed at once: the table or the client's share was full
    std::uint64_t closedAtDeadline = 0;  // waited for, read or written too slowly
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
    // Listens on a socket already listening (handed over by the supervisor): its port, or -1.
    int adopt(int listeningSocket);
    // "127.0.0.1:8080", "[::1]:8080": where it listens.
    std::string address() const;
    // Calls `beat` on the serving thread every `interval` while it serves, so that a
    // watchdog hears from the loop itself. Before serve().
    void everyWhileServing(std::chrono::milliseconds interval, std::function<void()> beat);
    // Serves until stop() and the requests in flight are answered.
    void serve();
    // Safe from any thread: takes no new connection, closes those waiting for a
    // request, and lets serve() return once the others have their answers.
    void stop();
    // Safe from any thread.
    std::size_t openConnections() const;
    ConnectionCounts connectionCounts() const;

private:
    struct EventLoop;
    std::unique_ptr<EventLoop> loop_;
};

// "%41b+c" as "Ab c" (a '+' is a space only in a query or a form).
std::string percentDecoded(std::string_view text, bool plusIsSpace);

}  // namespace service

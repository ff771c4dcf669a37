// Any bytes sent to the service's HTTP server over a loopback connection, as the
// open internet sends them: the server answers or closes, closes once the client
// has sent all it will, and still answers a sound request afterwards. The first
// byte chooses the server: one that reads X-Forwarded-For from its trusted proxy,
// or one whose connections begin with a PROXY protocol header.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "fuzz/loopback_exchange.h"
#include "service/http/http_server.h"

using namespace service;

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "fuzz_http_server: %s\n", why);
    std::abort();
}

class PlainHandler final : public HttpHandler {
public:
    WorkerPool& poolFor(const HttpRequest&) override { return pool_; }
    WebResponse answer(const HttpRequest& request) override {
        return {200, "text/plain", request.path + " " + request.client + " " + request.body, {}};
    }
    WebResponse refusal(const HttpRequest&, int status) override { return {status, "text/plain", "", {}}; }
    void answered(const HttpRequest&, int, std::size_t, std::chrono::steady_clock::duration) override {}

private:
    WorkerPool pool_{2, 64};
};

HttpLimits limitsFor(bool proxyProtocol) {
    HttpLimits limits;
    limits.idle = std::chrono::seconds(2);
    limits.request = std::chrono::seconds(2);
    limits.connections = 1000;
    limits.connectionsPerClient = 1000;
    limits.proxies = {"127.0.0.1"};
    limits.proxyProtocol = proxyProtocol;
    return limits;
}

// One server for the whole run, on its own thread, never stopped.
struct RunningServer {
    explicit RunningServer(bool proxyProtocol) : limits(limitsFor(proxyProtocol)) {
        port = server.bind("127.0.0.1", 0);
        if (port <= 0) fail("the server cannot listen");
        std::thread([this] { server.serve(); }).detach();
    }
    const HttpLimits limits;
    PlainHandler handler;
    HttpServer server{limits, handler};
    int port = 0;
};

RunningServer& runningServer(bool proxyProtocol) {
    static auto* plain = new RunningServer(false);
    static auto* proxied = new RunningServer(true);
    return proxyProtocol ? *proxied : *plain;
}

// Sends the bytes, then nothing more, and reads until the server closes; what it sent.
std::string sendAndReceive(int port, const std::string& bytes) {
    // Past both deadlines, a connection still open is one the server forgot.
    const LoopbackExchange exchange = exchangeOnLoopback(port, bytes, 10000, true);
    if (exchange.end == ExchangeEnd::NoConnection) fail("the server takes no connection");
    if (exchange.end == ExchangeEnd::NoAnswer) fail("the server held a connection past its deadlines");
    return exchange.received;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static unsigned inputs = 0;
    if (size == 0) return 0;
    const RunningServer& server = runningServer(data[0] & 1);
    const std::string received =
        sendAndReceive(server.port, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!received.empty() && !received.starts_with("HTTP/1.")) fail("the server sent what is no HTTP answer");
    // Now and then, a sound request: the server still answers it.
    const std::string proxied = std::string("\r\n\r\n\0\r\nQUIT\n\x20\x00\x00\x00", 16);
    const std::string sound = "GET /prov HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n\r\n";
    if (++inputs % 64 == 0 &&
        !sendAndReceive(server.port, (server.limits.proxyProtocol ? proxied : "") + sound)
             .starts_with("HTTP/1.1 200"))
        fail("the server no longer answers a sound request");
    return 0;
}

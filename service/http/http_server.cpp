#include "service/http/http_server.h"

#include <sys/socket.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <exception>
#include <list>
#include <optional>
#include <unordered_map>

#include "service/http/client_address.h"

namespace service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Past the deadline of a stop, the connections still busy are dropped.
constexpr auto StopGrace = std::chrono::seconds(30);
// After an answer that refused a request, what the client still sends is read and
// dropped for a moment, so that closing does not reset the connection under the answer.
constexpr auto LingerTime = std::chrono::seconds(2);
constexpr std::size_t LingerBytes = 65536;
constexpr std::size_t FirstRead = 512;
// The shortest wait for a next request, however full the table.
constexpr auto ShortestIdle = std::chrono::seconds(1);

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Who a connection is from: the peer, and the client it speaks for.
struct Sender {
    std::string peer;
    std::string client;  // told by the PROXY protocol; empty: found from each request
};

HttpRequest requestOf(const http::request<http::string_body>& message, const Sender& sender,
                      const std::vector<std::string>& proxies) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target = message.target();
    request.target = std::string(target);
    request.version = message.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
    const std::size_t question = target.find('?');
    request.path = percentDecoded(target.substr(0, question), false);
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    std::vector<std::string> forwarded;
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        if (sameName(field.name_string(), "X-Forwarded-For")) forwarded.emplace_back(field.value());
    }
    request.body = message.body();
    request.client = sender.client.empty() ? forwardedClient(sender.peer, forwarded, proxies) : sender.client;
    return request;
}

http::response<http::string_body> responseOf(WebResponse answer, const HttpRequest& request, unsigned version,
                                             bool keepAlive) {
    http::response<http::string_body> response{static_cast<http::status>(answer.status), version};
    response.set(http::field::content_type, answer.contentType);
    for (const auto& [name, value] : answer.headers) response.insert(name, value);
    response.keep_alive(keepAlive);
    if (request.method == "HEAD") {
        response.content_length(answer.body.size());
    } else {
        response.body() = std::move(answer.body);
        response.prepare_payload();
    }
    return response;
}

// Raises this process's limit of open files to what the system allows: each
// connection is one.
void allowManyFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return "";
}

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            decoded.push_back(' ');
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// The server on its one thread: the event loop, the acceptor and the connections open.
struct HttpServer::EventLoop {
    EventLoop(const HttpLimits& given, HttpHandler& handler) : limits(given), handler(handler) {
        for (std::string& proxy : limits.proxies) proxy = normalAddress(proxy).value_or(proxy);
    }

    // One connection and where it stands: waiting for a request, reading one, or
    // being answered (then it is in neither list).
    struct Connection {
        explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}
        beast::tcp_stream stream;
        enum class Phase { Answering, Idle, Reading } phase = Phase::Answering;
        std::list<Connection*>::iterator place;
    };

    // Counts a connection while it is open, in all and, once its client is known, for that client.
    class Held {
    public:
        explicit Held(EventLoop& loop) : loop_(loop) { loop_.openCount = ++loop_.open; }
        ~Held() {
            if (!client_.empty() && --loop_.perClient[client_] == 0) loop_.perClient.erase(client_);
            loop_.openCount = --loop_.open;
            if (loop_.open == 0 && loop_.stopping) loop_.stopDeadline.cancel();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        // False when the client holds its share already.
        bool holdFor(const std::string& client) {
            if (loop_.holdsItsShare(client)) return false;
            ++loop_.perClient[client];
            client_ = client;
            return true;
        }

    private:
        EventLoop& loop_;
        std::string client_;
    };

    // Whether the client holds as many connections as one may (the proxies in front hold any number).
    bool holdsItsShare(const std::string& client) const {
        const auto held = perClient.find(client);
        return held != perClient.end() && held->second >= limits.connectionsPerClient && !isProxy(client);
    }

    bool isProxy(const std::string& address) const {
        return std::find(limits.proxies.begin(), limits.proxies.end(), address) != limits.proxies.end();
    }

    void enter(Connection& connection, Connection::Phase phase) {
        leave(connection);
        auto& list = phase == Connection::Phase::Idle ? idle : reading;
        connection.place = list.insert(list.end(), &connection);
        connection.phase = phase;
    }

    void leave(Connection& connection) {
        if (connection.phase == Connection::Phase::Idle) idle.erase(connection.place);
        if (connection.phase == Connection::Phase::Reading) reading.erase(connection.place);
        connection.phase = Connection::Phase::Answering;
    }

    // In a full table, closes the connection that has waited longest for a request,
    // else the one longest at reading its request; false when every one is being answered.
    bool makeRoom() {
        auto& list = !idle.empty() ? idle : reading;
        if (list.empty()) return false;
        Connection& evicted = *list.front();
        leave(evicted);
        evicted.stream.cancel();
        ++counts.evicted;
        return true;
    }

    // The wait for a next request: shorter as the table fills past half, down to ShortestIdle.
    std::chrono::milliseconds idleDeadline() const {
        const double room = 1.0 - static_cast<double>(open) / static_cast<double>(limits.connections);
        if (room >= 0.5) return limits.idle;
        const auto shorter = std::chrono::duration_cast<std::chrono::milliseconds>(limits.idle * (2 * room));
        return std::min(limits.idle, std::max<std::chrono::milliseconds>(shorter, ShortestIdle));
    }

    asio::awaitable<void> accept() {
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        for (;;) {
            tcp::socket socket = co_await acceptor.async_accept(token);
            if (stopping) co_return;
            if (error) {
                // Out of files or memory for a moment: wait instead of spinning.
                asio::steady_timer pause(io, std::chrono::milliseconds(100));
                co_await pause.async_wait(token);
                continue;
            }
            const auto remote = socket.remote_endpoint(error);
            if (error) continue;
            std::string peer = normalAddress(remote.address().to_string()).value_or("");
            // A client past its share makes no room: it is refused before anyone is evicted for it.
            const bool pastShare = !limits.proxyProtocol && holdsItsShare(peer);
            if (pastShare || (open >= limits.connections && !makeRoom())) {
                ++counts.refused;
                continue;  // the socket closes as it goes
            }
            socket.set_option(tcp::no_delay(true), error);
            asio::co_spawn(io, connection(std::move(socket), std::move(peer)), asio::detached);
        }
    }

    // The answer worked out on the handler's pool; nothing when its queue is full.
    template <typename Token>
    auto answerOnPool(std::shared_ptr<const HttpRequest> request, Token&& token) {
        return asio::async_initiate<Token, void(std::optional<WebResponse>)>(
            [this, request](auto completion) {
                auto waiting = std::make_shared<decltype(completion)>(std::move(completion));
                auto keepRunning = asio::make_work_guard(io);
                const bool queued =
                    handler.poolFor(*request).trySubmit([this, request, waiting, keepRunning] {
                        std::optional<WebResponse> answer;
                        try {
                            answer = handler.answer(*request);
                        } catch (const std::exception& problem) {
                            std::fprintf(stderr, "frosto_service: %s: %s\n", request->path.c_str(),
                                         problem.what());
                            answer = handler.refusal(*request, 503);
                        }
                        asio::post(io, [waiting, answer = std::move(answer)]() mutable {
                            (*waiting)(std::move(answer));
                        });
                    });
                if (!queued) asio::post(io, [waiting] { (*waiting)(std::nullopt); });
            },
            token);
    }

    // Reads and drops what the client still sends, for a moment, before closing.
    asio::awaitable<void> linger(beast::tcp_stream& stream) {
        beast::error_code error;
        stream.socket().shutdown(tcp::socket::shutdown_send, error);
        stream.expires_after(LingerTime);
        std::array<char, 4096> dropped;
        const auto into = asio::buffer(dropped);
        auto token = asio::redirect_error(asio::use_awaitable, error);
        for (std::size_t total = 0; total < LingerBytes && !error;)
            total += co_await stream.async_read_some(into, token);
    }

    asio::awaitable<bool> send(beast::tcp_stream& stream, const HttpRequest& request,
                               http::response<http::string_body>& response,
                               std::chrono::steady_clock::time_point arrived) {
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        stream.expires_after(limits.request);
        co_await http::async_write(stream, response, token);
        if (error == beast::error::timeout) ++counts.closedAtDeadline;
        handler.answered(request, error ? 0 : response.result_int(), response.body().size(),
                         std::chrono::steady_clock::now() - arrived);
        co_return !error;
    }

    // Answers a request that was refused before it was read whole, and closes.
    asio::awaitable<void> refuse(beast::tcp_stream& stream, const HttpRequest& request, int status,
                                 unsigned version) {
        WebResponse answer = handler.refusal(request, status);
        http::response<http::string_body> response = responseOf(std::move(answer), request, version, false);
        const auto now = std::chrono::steady_clock::now();
        co_await send(stream, request, response, now);
        co_await linger(stream);
    }

    // The status a request is refused with when it could not be read, or 0 when
    // the connection is to close without a word (a deadline, the client left, a stop).
    static int refusalFor(const beast::error_code& error) {
        if (error == http::error::body_limit) return 413;
        if (error == http::error::header_limit) return 431;
        if (error == beast::error::timeout || error == http::error::end_of_stream ||
            error == http::error::partial_message || error == asio::error::operation_aborted ||
            error == asio::error::eof || error == asio::error::connection_reset)
            return 0;
        return 400;
    }

    // Reads the PROXY protocol header the connection begins with: the client it
    // names (the proxy itself when it speaks for itself), or nothing when it is missing or malformed.
    asio::awaitable<std::optional<std::string>> proxiedClient(Connection& connection,
                                                              beast::flat_buffer& buffer,
                                                              const std::string& peer) {
        if (!limits.proxies.empty() && !isProxy(peer)) co_return std::nullopt;
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        enter(connection, Connection::Phase::Reading);
        connection.stream.expires_after(limits.request);
        for (;;) {
            const auto bytes = buffer.data();
            const ProxyHeader header =
                readProxyHeader(std::string_view(static_cast<const char*>(bytes.data()), bytes.size()));
            if (header.outcome == ProxyHeader::Outcome::Malformed) co_return std::nullopt;
            if (header.outcome == ProxyHeader::Outcome::Read) {
                buffer.consume(header.size);
                co_return header.client.empty() ? peer : header.client;
            }
            const auto space = buffer.prepare(MaxProxyHeaderBytes - buffer.size());
            const std::size_t got = co_await connection.stream.async_read_some(space, token);
            if (error == beast::error::timeout) ++counts.closedAtDeadline;
            if (error || stopping) co_return std::nullopt;
            buffer.commit(got);
        }
    }

    // Waits for a request and reads it whole; false when the connection is to close
    // (a deadline passed, the client left, the service stops, or it was refused).
    asio::awaitable<bool> receive(Connection& connection, beast::flat_buffer& buffer,
                                  http::request_parser<http::string_body>& parser, const Sender& sender) {
        beast::tcp_stream& stream = connection.stream;
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        if (buffer.size() == 0) {
            enter(connection, Connection::Phase::Idle);
            stream.expires_after(idleDeadline());
            const auto space = buffer.prepare(FirstRead);
            const std::size_t got = co_await stream.async_read_some(space, token);
            if (error == beast::error::timeout) ++counts.closedAtDeadline;
            if (error || stopping) co_return false;
            buffer.commit(got);
        }
        enter(connection, Connection::Phase::Reading);
        parser.header_limit(static_cast<std::uint32_t>(limits.headerBytes));
        // The longer bound until the header tells the path; then each path's own.
        parser.body_limit(std::max(limits.bodyBytes, limits.longBodyBytes));
        stream.expires_after(limits.request);
        co_await http::async_read_header(stream, buffer, parser, token);
        if (!error && (limits.longBodyPath.empty() ||
                       requestOf(parser.get(), sender, limits.proxies).path != limits.longBodyPath)) {
            if (parser.content_length().value_or(0) > limits.bodyBytes)
                error = http::error::body_limit;
            else
                parser.body_limit(limits.bodyBytes);
        }
        const unsigned version = error ? 11 : parser.get().version();
        if (!error && version != 10 && version != 11) {
            const HttpRequest request = requestOf(parser.get(), sender, limits.proxies);
            co_await refuse(stream, request, 505, 11);
            co_return false;
        }
        if (!error && parser.get()[http::field::expect] == "100-continue" &&
            parser.get().has_content_length() && !parser.is_done()) {
            http::response<http::empty_body> goOn{http::status::continue_, version};
            co_await http::async_write(stream, goOn, token);
        }
        if (!error) {
            stream.expires_after(limits.request);
            co_await http::async_read(stream, buffer, parser, token);
        }
        if (!error) co_return true;
        if (error == beast::error::timeout) ++counts.closedAtDeadline;
        const int status = refusalFor(error);
        if (status == 0) co_return false;
        leave(connection);
        // What was read of the request: its header, or as much of it as made sense.
        const HttpRequest request = requestOf(parser.get(), sender, limits.proxies);
        co_await refuse(stream, request, status, version);
        co_return false;
    }

    asio::awaitable<void> connection(tcp::socket socket, std::string peer) {
        Held held(*this);
        Connection connection(std::move(socket));
        beast::flat_buffer buffer(limits.headerBytes + std::max(limits.bodyBytes, limits.longBodyBytes) +
                                  FirstRead);
        Sender sender{peer, ""};
        if (limits.proxyProtocol) {
            const std::optional<std::string> told = co_await proxiedClient(connection, buffer, peer);
            if (told) sender.client = *told;
        }
        const bool known = !limits.proxyProtocol || !sender.client.empty();
        const bool mayHold = known && held.holdFor(limits.proxyProtocol ? sender.client : peer);
        if (known && !mayHold) ++counts.refused;
        for (bool serving = mayHold; serving;) {
            http::request_parser<http::string_body> parser;
            const bool received = co_await receive(connection, buffer, parser, sender);
            leave(connection);
            if (!received) break;
            const auto arrived = std::chrono::steady_clock::now();
            const auto request =
                std::make_shared<const HttpRequest>(requestOf(parser.get(), sender, limits.proxies));
            std::optional<WebResponse> answer = co_await answerOnPool(request, asio::use_awaitable);
            if (!answer) answer = handler.refusal(*request, 503);
            const bool keepAlive = parser.get().keep_alive() && !stopping;
            http::response<http::string_body> response =
                responseOf(std::move(*answer), *request, parser.get().version(), keepAlive);
            serving = co_await send(connection.stream, *request, response, arrived) && keepAlive;
        }
        leave(connection);
        beast::error_code ignored;
        connection.stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        connection.stream.close();
    }

    asio::awaitable<void> beat(std::chrono::milliseconds interval, std::function<void()> call) {
        asio::steady_timer timer(io);
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        while (!stopping) {
            call();
            timer.expires_after(interval);
            co_await timer.async_wait(token);
        }
    }

    void beginStop() {
        if (stopping) return;
        stopping = true;
        beast::error_code ignored;
        acceptor.close(ignored);
        for (Connection* connection : idle) connection->stream.cancel();
        for (Connection* connection : reading) connection->stream.cancel();
        if (open == 0) return;
        stopDeadline.expires_after(StopGrace);
        stopDeadline.async_wait([this](const beast::error_code& error) {
            if (!error) io.stop();
        });
    }

    HttpLimits limits;
    HttpHandler& handler;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer stopDeadline{io};
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perClient;
    // Oldest first: waiting for a request, and reading one (not yet being answered).
    std::list<Connection*> idle, reading;
    bool stopping = false;
    std::atomic<std::size_t> openCount = 0;  // `open`, for other threads
    struct {
        std::atomic<std::uint64_t> evicted = 0, refused = 0, closedAtDeadline = 0;
    } counts;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> beats;
};

HttpServer::HttpServer(const HttpLimits& limits, HttpHandler& handler)
    : loop_(std::make_unique<EventLoop>(limits, handler)) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    allowManyFiles();
    beast::error_code error;
    tcp::resolver resolver(loop_->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = loop_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) return -1;
    return acceptor.local_endpoint().port();
}

int HttpServer::adopt(int listeningSocket) {
    allowManyFiles();
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(listeningSocket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return -1;
    if (local.ss_family != AF_INET && local.ss_family != AF_INET6) return -1;
    beast::error_code error;
    loop_->acceptor.assign(local.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), listeningSocket, error);
    if (error) return -1;
    return loop_->acceptor.local_endpoint(error).port();
}

std::string HttpServer::address() const {
    beast::error_code error;
    const tcp::endpoint local = loop_->acceptor.local_endpoint(error);
    if (error) return "";
    const std::string host = local.address().to_string();
    const std::string shown = local.address().is_v6() ? "[" + host + "]" : host;
    return shown + ":" + std::to_string(local.port());
}

void HttpServer::everyWhileServing(std::chrono::milliseconds interval, std::function<void()> beat) {
    loop_->beats.emplace_back(interval, std::move(beat));
}

void HttpServer::serve() {
    asio::co_spawn(loop_->io, loop_->accept(), asio::detached);
    for (auto& [interval, beat] : loop_->beats)
        asio::co_spawn(loop_->io, loop_->beat(interval, std::move(beat)), asio::detached);
    loop_->io.run();
}

std::size_t HttpServer::openConnections() const {
    return loop_->openCount;
}

ConnectionCounts HttpServer::connectionCounts() const {
    return {loop_->counts.evicted, loop_->counts.refused, loop_->counts.closedAtDeadline};
}

void HttpServer::stop() {
    asio::post(loop_->io, [this] { loop_->beginStop(); });
}

}  // namespace service

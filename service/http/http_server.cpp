#include "service/http/http_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// The client of a request: the peer, or when the peer is one of the proxies in
// front, the last address it forwards for.
std::string clientOf(const HttpRequest& request, const std::string& peer,
                     const std::vector<std::string>& proxies) {
    if (std::find(proxies.begin(), proxies.end(), peer) == proxies.end()) return peer;
    std::string forwarded = request.header("X-Forwarded-For");
    const std::size_t comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded.erase(0, comma + 1);
    forwarded.erase(0, forwarded.find_first_not_of(' '));
    if (forwarded.empty() || forwarded.size() > 64) return peer;
    return forwarded;
}

HttpRequest requestOf(const http::request<http::string_body>& message, const std::string& peer,
                      const std::vector<std::string>& proxies) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target = message.target();
    request.target = std::string(target);
    request.version = message.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
    const std::size_t question = target.find('?');
    request.path = percentDecoded(target.substr(0, question), false);
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = message.body();
    request.client = clientOf(request, peer, proxies);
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

struct HttpServer::Parts {
    Parts(const HttpLimits& limits, HttpHandler& handler) : limits(limits), handler(handler) {}

    // Counts a connection while it is open.
    class Held {
    public:
        Held(Parts& parts, std::string peer) : parts_(parts), peer_(std::move(peer)) {
            ++parts_.open;
            parts_.openCount = parts_.open;
            ++parts_.perClient[peer_];
        }
        ~Held() {
            if (--parts_.perClient[peer_] == 0) parts_.perClient.erase(peer_);
            parts_.openCount = --parts_.open;
            if (parts_.open == 0 && parts_.stopping) parts_.stopDeadline.cancel();
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        Parts& parts_;
        std::string peer_;
    };

    bool mayOpen(const std::string& peer) const {
        if (open >= limits.connections) return false;
        if (std::find(limits.proxies.begin(), limits.proxies.end(), peer) != limits.proxies.end())
            return true;
        const auto held = perClient.find(peer);
        return held == perClient.end() || held->second < limits.connectionsPerClient;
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
            std::string peer = remote.address().to_string();
            if (!mayOpen(peer)) continue;  // the socket closes as it goes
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

    // Waits for a request and reads it whole; false when the connection is to close
    // (a deadline passed, the client left, the service stops, or it was refused).
    asio::awaitable<bool> receive(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                  http::request_parser<http::string_body>& parser, const std::string& peer) {
        beast::error_code error;
        auto token = asio::redirect_error(asio::use_awaitable, error);
        if (buffer.size() == 0) {
            stream.expires_after(limits.idle);
            const auto space = buffer.prepare(FirstRead);
            const std::size_t got = co_await stream.async_read_some(space, token);
            if (error || stopping) co_return false;
            buffer.commit(got);
        }
        parser.header_limit(static_cast<std::uint32_t>(limits.headerBytes));
        // The longer bound until the header tells the path; then each path's own.
        parser.body_limit(std::max(limits.bodyBytes, limits.longBodyBytes));
        stream.expires_after(limits.request);
        co_await http::async_read_header(stream, buffer, parser, token);
        if (!error && (limits.longBodyPath.empty() ||
                       requestOf(parser.get(), peer, limits.proxies).path != limits.longBodyPath)) {
            if (parser.content_length().value_or(0) > limits.bodyBytes)
                error = http::error::body_limit;
            else
                parser.body_limit(limits.bodyBytes);
        }
        const unsigned version = error ? 11 : parser.get().version();
        if (!error && version != 10 && version != 11) {
            const HttpRequest request = requestOf(parser.get(), peer, limits.proxies);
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
        const int status = refusalFor(error);
        if (status == 0) co_return false;
        // What was read of the request: its header, or as much of it as made sense.
        const HttpRequest request = requestOf(parser.get(), peer, limits.proxies);
        co_await refuse(stream, request, status, version);
        co_return false;
    }

    asio::awaitable<void> connection(tcp::socket socket, std::string peer) {
        const Held held(*this, peer);
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer(limits.headerBytes + std::max(limits.bodyBytes, limits.longBodyBytes) +
                                  FirstRead);
        for (;;) {
            http::request_parser<http::string_body> parser;
            waiting.insert(&stream);
            const bool received = co_await receive(stream, buffer, parser, peer);
            waiting.erase(&stream);
            if (!received) break;
            const auto arrived = std::chrono::steady_clock::now();
            const auto request =
                std::make_shared<const HttpRequest>(requestOf(parser.get(), peer, limits.proxies));
            std::optional<WebResponse> answer = co_await answerOnPool(request, asio::use_awaitable);
            if (!answer) answer = handler.refusal(*request, 503);
            const bool keepAlive = parser.get().keep_alive() && !stopping;
            http::response<http::string_body> response =
                responseOf(std::move(*answer), *request, parser.get().version(), keepAlive);
            const bool sent = co_await send(stream, *request, response, arrived);
            if (!sent || !keepAlive) break;
        }
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream.close();
    }

    void beginStop() {
        if (stopping) return;
        stopping = true;
        beast::error_code ignored;
        acceptor.close(ignored);
        for (beast::tcp_stream* stream : waiting) stream->cancel();
        if (open == 0) return;
        stopDeadline.expires_after(StopGrace);
        stopDeadline.async_wait([this](const beast::error_code& error) {
            if (!error) io.stop();
        });
    }

    const HttpLimits limits;
    HttpHandler& handler;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer stopDeadline{io};
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perClient;
    std::unordered_set<beast::tcp_stream*> waiting;  // for a request, not yet being answered
    bool stopping = false;
    std::atomic<std::size_t> openCount = 0;  // `open`, for other threads
};

HttpServer::HttpServer(const HttpLimits& limits, HttpHandler& handler)
    : parts_(std::make_unique<Parts>(limits, handler)) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    allowManyFiles();
    beast::error_code error;
    tcp::resolver resolver(parts_->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = parts_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) return -1;
    return acceptor.local_endpoint().port();
}

void HttpServer::serve() {
    asio::co_spawn(parts_->io, parts_->accept(), asio::detached);
    parts_->io.run();
}

std::size_t HttpServer::openConnections() const {
    return parts_->openCount;
}

void HttpServer::stop() {
    asio::post(parts_->io, [this] { parts_->beginStop(); });
}

}  // namespace service

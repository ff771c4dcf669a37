/*
 * An HTTP server on a free loopback port that records requests and answers as the test has told it
 * to. One thread accepts connections in serve() and hands each to answer(), which copies the
 * settings under the mutex and then replies, holds the connection open or starts a trickle in a
 * thread of its own. The test's thread may change the settings meanwhile. A byte written to the
 * wake pipe stops everything: it is never read, so each poll on that pipe sees it.
 */
#include "tests/support/score_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace support {
namespace {

// Checked before each read, so the data can pass this by up to one chunk.
constexpr std::size_t MaxRequestBytes = 1 << 20;
// The limit for each wait, not for the whole request: a client that keeps sending small pieces is
// not cut off by it.
constexpr int ReadWaitMs = 5000;

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads until `done` says the request is whole, the peer closes, or it stalls.
template <typename Done>
bool readUntil(int connection, std::string& data, Done done) {
    char chunk[4096];
    // Asked before the first wait, so a request without a body, or with its body already here,
    // does not block.
    while (!done(data)) {
        pollfd wait{connection, POLLIN, 0};
        if (poll(&wait, 1, ReadWaitMs) <= 0 || data.size() > MaxRequestBytes) return false;
        const ssize_t got = read(connection, chunk, sizeof chunk);
        if (got <= 0) return false;
        data.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// Reads the head up to the blank line, then as many body bytes as Content-Length names. False
// means the request is not whole, though some fields may be filled in already.
bool parseRequest(int connection, ReceivedRequest& request) {
    std::string data;
    if (!readUntil(connection, data,
                   [](const std::string& d) { return d.find("\r\n\r\n") != std::string::npos; }))
        return false;
    const std::size_t headEnd = data.find("\r\n\r\n");
    const std::string head = data.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // In "POST /scores HTTP/1.1" the spaces are at 4 and 12, so the path is the 12 - 4 - 1 = 7
    // characters from 5 on: "/scores".
    request.path = requestLine.substr(space + 1, requestLine.find(' ', space + 1) - space - 1);
    // The head was cut before its final line end, so the last header finds no further one: its
    // line runs to the end of the text and the loop stops.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // Lower-case names let content-length be found however the client wrote it. A repeated
        // header keeps its last value.
        request.headers[lowerCase(line.substr(0, colon))] = value;
    }
    const auto length = request.headers.find("content-length");
    const std::size_t bodyLength =
        length == request.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
    // The reads for the head may have brought in part of the body, which has to be carried over.
    std::string rest = data.substr(headEnd + 4);
    if (!readUntil(connection, rest, [&](const std::string& d) { return d.size() >= bodyLength; }))
        return false;
    request.body = rest.substr(0, bodyLength);
    return true;
}

bool sendAll(int connection, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t put = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return false;
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

// Any failure returns before the thread starts and leaves port_ unset; the destructor copes with
// whatever was opened so far.
ScoreServer::ScoreServer() {
    int wake[2];
    // Nothing of the server reaches the programs a test starts beside it.
    if (pipe2(wake, O_CLOEXEC) != 0) return;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, so the thread finds the listener and the wake pipe in place.
    thread_ = std::thread([this] { serve(); });
}

// The order matters. The server thread is joined first because it adds to trickles_ and
// heldConnections_ without a lock; the trickles follow, and the descriptors they poll are closed
// last.
ScoreServer::~ScoreServer() {
    if (wakeWrite_ >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite_, &stop, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (std::thread& trickling : trickles_) trickling.join();
    for (const int connection : heldConnections_) close(connection);
    for (const int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) close(fd);
    }
}

// The extra headers are pasted in just before "Connection: close", so each must bring its own line
// end, as in "Retry-After: 5\r\n".
void ScoreServer::setReply(std::string body, int httpStatus, std::string extraHeaders) {
    const std::lock_guard lock(mutex_);
    replyBody_ = std::move(body);
    replyStatus_ = httpStatus;
    replyHeaders_ = std::move(extraHeaders);
}

void ScoreServer::setDelay(int ms) {
    const std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

void ScoreServer::setSilent(bool silent) {
    const std::lock_guard lock(mutex_);
    silent_ = silent;
}

// The pause comes before each byte; 0 turns trickling off.
void ScoreServer::setTrickle(int ms, bool statusLineToo) {
    const std::lock_guard lock(mutex_);
    trickleMs_ = ms;
    trickleStatusLine_ = statusLineToo;
}

std::vector<ReceivedRequest> ScoreServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

// Counts all requests since the server started, not new ones: after two earlier requests, waiting
// for one more means asking for 3.
bool ScoreServer::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void ScoreServer::serve() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) return;
        // Looked at before the listener, so a shutdown wins over a client still waiting.
        if (waits[1].revents) return;
        if (!(waits[0].revents & POLLIN)) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Runs on this thread, so a slow request or a delayed reply holds up the next connection.
        if (connection >= 0) answer(connection);
    }
}

// Takes over the connection: it is closed here, kept until the destructor, or closed by its
// trickle thread. Silence goes before trickling, and trickling before the delay.
void ScoreServer::answer(int connection) {
    ReceivedRequest request;
    const bool whole = parseRequest(connection, request);
    std::string body;
    std::string headers;
    int status = 200;
    int delayMs = 0;
    bool silent = false;
    int trickleMs = 0;
    bool trickleStatusLine = false;
    {
        // Recording the request and copying the settings under one lock means that a test woken by
        // this request can set the next reply without changing this one.
        const std::lock_guard lock(mutex_);
        if (whole) requests_.push_back(request);
        body = replyBody_;
        headers = replyHeaders_;
        status = replyStatus_;
        delayMs = delayMs_;
        silent = silent_;
        trickleMs = trickleMs_;
        trickleStatusLine = trickleStatusLine_;
    }
    arrived_.notify_all();
    if (silent && whole) {
        heldConnections_.push_back(connection);
        return;
    }
    if (whole && trickleMs > 0) {
        // Captures copies, since the locals are gone once answer() returns. A thread of its own
        // leaves serve() free for other clients.
        trickles_.emplace_back([this, connection, trickleMs, trickleStatusLine] {
            trickle(connection, trickleMs, trickleStatusLine);
            close(connection);
        });
        return;
    }
    // The delay ends early when the server is being shut down.
    pollfd stop{wakeRead_, POLLIN, 0};
    // The poll serves as a sleep: 0 means the full delay passed without a wake-up. A request that
    // was not whole gets no reply.
    if (whole && (delayMs == 0 || poll(&stop, 1, delayMs) == 0)) {
        sendAll(connection,
                "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Other") +
                    "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n" + headers + "Connection: close\r\n\r\n" + body);
    }
    close(connection);
}

// A reply far longer than the time it would take: it ends when the client stops
// reading and closes, or when the server is shut down.
void ScoreServer::trickle(int connection, int everyMs, bool statusLineToo) const {
    constexpr int Length = 100000;
    const std::string headers =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(Length) +
        "\r\nConnection: close\r\n\r\n";
    if (!statusLineToo && !sendAll(connection, headers)) return;
    const std::size_t trickled = (statusLineToo ? headers.size() : 0) + Length;
    pollfd stop{wakeRead_, POLLIN, 0};
    // At 10 ms a byte the body alone would take 1000 seconds, so the client's own time limit is
    // what normally ends this.
    for (std::size_t sent = 0; sent < trickled && poll(&stop, 1, everyMs) == 0; ++sent) {
        // With the status line included, the headers go out one character at a time before the
        // zeros of the body.
        const std::string byte = statusLineToo && sent < headers.size() ? headers.substr(sent, 1) : "0";
        if (!sendAll(connection, byte)) return;
    }
}

}  // namespace support

// A connection of a test's own to the service, byte by byte, from a loopback
// address of its choice: for what no HTTP client would send.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace service::servicetest {

// A port free on the loopback at this moment, for a program that must be told its
// port before it listens (systemd-socket-activate); the caller's bounded wait
// tells if another program took it meanwhile.
inline int freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

class RawConnection {
public:
    // To the service at `host` (IPv4 or IPv6), from `from` (in the same family, any port).
    explicit RawConnection(int port, const char* from = "127.0.0.1", const char* host = "127.0.0.1") {
        sockaddr_storage local{}, remote{};
        socklen_t size = 0;
        if (!addressOf(from, 0, local, size) || !addressOf(host, port, remote, size)) return;
        socket_ = ::socket(remote.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), size);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr*>(&remote), size) == 0;
    }
    ~RawConnection() {
        if (socket_ >= 0) ::close(socket_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    void send(const std::string& text) { ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL); }
    // Sends nothing more: the service reads the end of the stream.
    void endSending() { ::shutdown(socket_, SHUT_WR); }
    // Whether the service closed the connection (it reads end of stream or a reset) within the time.
    bool closedWithin(std::chrono::milliseconds time) {
        pollfd wait{socket_, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(time.count())) <= 0) return false;
        char dropped[4096];
        return ::recv(socket_, dropped, sizeof dropped, MSG_DONTWAIT) <= 0;
    }
    // What the service sends until it closes the connection, or until `time` has passed.
    std::string receiveUntilClosed(std::chrono::milliseconds time) {
        std::string received;
        const auto until = std::chrono::steady_clock::now() + time;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd wait{socket_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return received;
            char part[4096];
            const ssize_t got = ::recv(socket_, part, sizeof part, 0);
            if (got <= 0) return received;
            received.append(part, static_cast<std::size_t>(got));
        }
    }

private:
    static bool addressOf(const char* text, int port, sockaddr_storage& address, socklen_t& size) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(static_cast<std::uint16_t>(port));
            size = sizeof *v4;
            return true;
        }
        if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(static_cast<std::uint16_t>(port));
            size = sizeof *v6;
            return true;
        }
        return false;
    }

    int socket_ = -1;
    bool connected_ = false;
};

}  // namespace service::servicetest

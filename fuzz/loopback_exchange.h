// One exchange with a server of the harness's own on the loopback: the bytes sent,
// then what comes back until the server closes, each wait bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

enum class ExchangeEnd { Closed, NoConnection, NoAnswer };

struct LoopbackExchange {
    ExchangeEnd end = ExchangeEnd::Closed;
    std::string received;
};

// `halfClose` says the sender is done after the bytes; each read waits at most `answerWithinMs`.
inline LoopbackExchange exchangeOnLoopback(int port, const std::string& bytes, int answerWithinMs,
                                           bool halfClose) {
    LoopbackExchange exchange;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        exchange.end = ExchangeEnd::NoConnection;
        return exchange;
    }
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (halfClose) ::shutdown(socket, SHUT_WR);
    for (;;) {
        pollfd ready{socket, POLLIN, 0};
        if (::poll(&ready, 1, answerWithinMs) <= 0) {
            exchange.end = ExchangeEnd::NoAnswer;
            break;
        }
        char part[16384];
        const ssize_t got = ::recv(socket, part, sizeof part, 0);
        if (got <= 0) break;
        exchange.received.append(part, static_cast<std::size_t>(got));
    }
    ::close(socket);
    return exchange;
}

// What the service and its supervisor (systemd) tell each other, by the small
// protocols systemd documents, spoken here without linking its library: the
// listening socket handed over at start (socket activation: LISTEN_PID,
// LISTEN_FDS, the socket at descriptor 3), and the notices sent back to
// NOTIFY_SOCKET ("READY=1", "WATCHDOG=1", "STOPPING=1").
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <optional>
#include <string>

namespace service {

// The listening socket handed to this process, or -1 when none was.
int takeActivatedSocket();

class SupervisorLink {
public:
    // From NOTIFY_SOCKET, WATCHDOG_USEC and WATCHDOG_PID; silent when there is no supervisor.
    SupervisorLink();
    ~SupervisorLink();
    SupervisorLink(const SupervisorLink&) = delete;
    SupervisorLink& operator=(const SupervisorLink&) = delete;

    void tell(const std::string& notice) const;
    // How often the watchdog wants to hear from the serving loop (half its limit), when it watches.
    std::optional<std::chrono::milliseconds> watchdogPing() const { return watchdogPing_; }

private:
    int socket_ = -1;
    sockaddr_un address_{};
    socklen_t addressSize_ = 0;
    std::optional<std::chrono::milliseconds> watchdogPing_;
};

}  // namespace service

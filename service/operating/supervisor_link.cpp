#include "service/operating/supervisor_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "service/basics/whole_number.h"

namespace service {

namespace {

// Where systemd puts the first socket it hands over.
constexpr int FirstHandedSocket = 3;

std::optional<unsigned long> numberIn(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return wholeNumber<unsigned long>(value);
}

bool meantForThisProcess(const char* pidVariable) {
    const auto pid = numberIn(pidVariable);
    return pid && *pid == static_cast<unsigned long>(::getpid());
}

}  // namespace

int takeActivatedSocket() {
    const auto count = numberIn("LISTEN_FDS");
    // The variables stay (other threads may read the environment by now): a child reads
    // another process's id in LISTEN_PID and takes nothing, and the socket closes on exec.
    if (!meantForThisProcess("LISTEN_PID") || !count || *count < 1) return -1;
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(FirstHandedSocket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
        return -1;
    ::fcntl(FirstHandedSocket, F_SETFD, FD_CLOEXEC);
    return FirstHandedSocket;
}

SupervisorLink::SupervisorLink() {
    const char* path = std::getenv("NOTIFY_SOCKET");
    if (path && (path[0] == '/' || path[0] == '@') && std::strlen(path) < sizeof address_.sun_path) {
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path, path, std::strlen(path));
        // An address in the abstract namespace begins with a NUL byte where systemd writes '@'.
        if (path[0] == '@') address_.sun_path[0] = '\0';
        addressSize_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(path));
        socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    }
    const auto watchdog = numberIn("WATCHDOG_USEC");
    const bool watched = !std::getenv("WATCHDOG_PID") || meantForThisProcess("WATCHDOG_PID");
    if (watchdog && *watchdog > 0 && watched && socket_ >= 0)
        watchdogPing_ = std::max(
            std::chrono::milliseconds(1),
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(*watchdog / 2)));
}

SupervisorLink::~SupervisorLink() {
    if (socket_ >= 0) ::close(socket_);
}

void SupervisorLink::tell(const std::string& notice) const {
    if (socket_ < 0) return;
    ::sendto(socket_, notice.data(), notice.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&address_), addressSize_);
}

}  // namespace service

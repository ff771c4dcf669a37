// The service put together: every part made from the settings and wired to the
// others (the score desk, the pages, the mail, the flood guards, the pools, the
// router and the servers), then run until stopped.
#pragma once

#include <memory>
#include <string>

#include "service/members/password_hasher.h"
#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/storage/storage.h"

namespace service {

class ServiceAssembly {
public:
    ServiceAssembly(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
                    const Competition& competition);
    ~ServiceAssembly();
    ServiceAssembly(const ServiceAssembly&) = delete;
    ServiceAssembly& operator=(const ServiceAssembly&) = delete;

    // Binds the listening socket, or takes the one the supervisor handed over; the
    // port (the one chosen when 0 was asked), or -1.
    int bind();
    // "127.0.0.1:8080", "[::1]:8080": where it listens, once bound.
    std::string address() const;
    // Binds the metrics' socket when they are asked for: its port, 0 when they are not, or -1.
    int bindMetrics();
    // Serves until stop() and the requests in flight are answered; false when serving could not start.
    bool serve();
    // Safe from any thread, also from a signal's watcher.
    void stop();
    // Opens the access log's file again (after it was moved aside); safe from any thread.
    void reopenLog();

private:
    struct Assembled;
    std::unique_ptr<Assembled> assembled_;
};

}  // namespace service

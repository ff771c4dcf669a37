// The service's settings, read once at start-up from the environment:
//
//   FROSTO_SERVICE_LISTEN     address and port to listen on ("127.0.0.1:8080"; port 0 takes a free one)
//   FROSTO_SERVICE_DATABASE   a postgresql:// address, or the path of an SQLite file
//   ("frosto-service.sqlite") FROSTO_SCRAMBLE_KEY       the game's field scramble key, 16 hexadecimal digits
//   (the game's default) FROSTO_COMPETITION_START  the first day of the competitions, YYYY-MM-DD (the day the
//   database was made) FROSTO_RELEASED_BUILDS    FINGERPRINT:BYTES of each released game build,
//   comma-separated, latest last
//                             (unset: every build counts as the latest)
//   FROSTO_SERVICE_URL        the address players reach the pages at, for links in mail ("http://" + listen)
//   FROSTO_DOWNLOAD_URL       where the latest game is to be had, shown on the version page (none)
//   FROSTO_SMTP_URL           the mail relay, smtp:// or smtps:// (unset: no mail is sent)
//   FROSTO_MAIL_FROM          the sender of the service's mail ("frosto@localhost")
//   FROSTO_PASSWORD_PASSES    Argon2id passes per password hash (2)
//   FROSTO_PASSWORD_MEMORY_KIB  Argon2id memory per hash in KiB (65536)
//   FROSTO_SERVICE_THREADS    forms worked on at once, and as many pages (8)
//   FROSTO_SERVICE_RATE       forms one client may send per minute before it is slowed down (30)
//   FROSTO_SERVICE_PROXIES    addresses of the proxies in front (a load balancer), comma-separated;
//                             for their requests the client is the last X-Forwarded-For address (none)
//   FROSTO_SERVICE_IDLE_SECONDS     how long a connection may wait for its next request (15)
//   FROSTO_SERVICE_REQUEST_SECONDS  how long a request's header, then its body, may take to arrive (10)
//   FROSTO_SERVICE_CONNECTIONS      connections held open at once (10000)
//   FROSTO_SERVICE_CONNECTIONS_PER_CLIENT  of them from one client address, proxies apart (64)
//   FROSTO_SERVICE_GAME_FILES       the folder of the browser game served at /spela/ (the build's web/site,
//                                   when the build made one; empty: no game is served)
//
// A malformed value stops the service with one line naming the variable.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/field_scrambler.h"
#include "service/password_hasher.h"

struct ReleasedBuild {
    std::uint32_t fingerprint = 0;
    std::uint32_t byteCount = 0;
    bool operator==(const ReleasedBuild&) const = default;
};

struct ServiceSettings {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8080;
    std::string database = "frosto-service.sqlite";
    ScrambleKey scrambleKey{};
    std::optional<std::int64_t> competitionStartDay;  // days since 1970-01-01
    std::vector<ReleasedBuild> releasedBuilds;
    std::string publicUrl;  // empty: the address the service listens on
    std::string downloadUrl;
    std::string smtpUrl;
    std::string mailFrom = "frosto@localhost";
    HashCost hashCost;
    unsigned threads = 8;
    unsigned formsPerMinute = 30;
    std::vector<std::string> proxies;
    std::chrono::seconds idleTimeout{15};
    std::chrono::seconds requestTimeout{10};
    unsigned connections = 10000;
    unsigned connectionsPerClient = 64;
    std::string gameFiles;  // empty: no game at /spela/
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The settings, or nothing with one line in `error` naming the variable and what
// it expects (never repeating the value: it may be a key or a password).
std::optional<ServiceSettings> readServiceSettings(const EnvironmentLookup& lookup, std::string& error);

// The settings from this process's environment.
std::optional<ServiceSettings> readServiceSettingsFromEnvironment(std::string& error);

// "YYYY-MM-DD" as days since 1970-01-01.
std::optional<std::int64_t> parseDay(const std::string& text);
std::string dayText(std::int64_t day);

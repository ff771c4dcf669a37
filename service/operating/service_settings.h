// The service's settings, read once at start-up from the environment. Every
// variable, its meaning and default are one table (service_settings.cpp), which
// `frosto_service --help` prints as docs/operating.md shows it. A malformed value stops
// the service with one line naming the variable.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/field_scrambler.h"
#include "service/members/password_hasher.h"

namespace service {

struct ReleasedBuild {
    std::uint32_t fingerprint = 0;
    std::uint32_t byteCount = 0;
    bool operator==(const ReleasedBuild&) const = default;
};

struct ServiceSettings {
    bool operator==(const ServiceSettings&) const = default;
    std::string listenHost = "127.0.0.1";  // an IPv6 address without its brackets
    std::uint16_t listenPort = 8080;
    std::string database = "frosto-service.sqlite";
    ScrambleKey scrambleKey{};
    std::optional<std::int64_t> competitionStartDay;  // days since 1970-01-01
    unsigned competitionPeriods = 0;                  // 0: they follow each other without end
    std::vector<ReleasedBuild> releasedBuilds;
    std::string publicUrl;  // empty: the address the service listens on
    std::string downloadUrl;
    std::string smtpUrl;
    std::string mailFrom = "frosto@localhost";
    unsigned mailRetrySeconds = 60;
    std::string mailSenderName;  // empty: the organiser's name
    // How many days a membership whose address is never confirmed is kept.
    unsigned unconfirmedDays = 30;
    HashCost hashCost;
    unsigned threads = 8;
    unsigned formsPerMinute = 30;
    unsigned readsPerMinute = 600;
    std::vector<std::string> proxies;
    bool proxyProtocol = false;  // every connection begins with a PROXY protocol header (version 2)
    bool behindTls = false;      // players reach the pages over HTTPS, through a proxy in front
    // Who runs the competitions, as the rules, the privacy page and every page's foot tell it.
    std::string organiser = "Vimmla";
    std::string organiserAddress;
    std::string contactMail;  // empty: the sender of the service's mail
    std::string dailyPrize;
    std::string weeklyPrize;
    std::string bonusPrize;
    std::chrono::seconds idleTimeout{15};
    std::chrono::seconds requestTimeout{10};
    unsigned connections = 10000;
    unsigned connectionsPerClient = 64;
    std::string metricsHost;  // empty: no metrics
    std::uint16_t metricsPort = 0;
    std::string accessLog = "-";
    bool unverifiedScores = false;  // scores without a replay reach the boards, marked
    bool ownSeedScores = true;      // verified games on the game's own seed reach the boards, marked
    unsigned replayWorkers = 4;
    std::chrono::seconds replayTimeLimit{10};
    std::string gameFiles;  // empty: no game at /spela/

    // The address the pages give players to write to.
    const std::string& contact() const { return contactMail.empty() ? mailFrom : contactMail; }
    const std::string& mailFromName() const { return mailSenderName.empty() ? organiser : mailSenderName; }
};

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The settings, or nothing with one line in `error` naming the variable and what
// it expects (never repeating the value: it may be a key or a password).
std::optional<ServiceSettings> readServiceSettings(const EnvironmentLookup& lookup, std::string& error);

// The settings from this process's environment.
std::optional<ServiceSettings> readServiceSettingsFromEnvironment(std::string& error);

// Every setting as a Markdown table: variable, meaning, default.
std::string serviceSettingsTable();

}  // namespace service

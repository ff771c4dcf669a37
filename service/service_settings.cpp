/*
 * Turns text from the environment into a ServiceSettings value: it starts from the defaults and
 * replaces a field when its variable is present. readServiceSettings makes a row of `read` calls
 * that share one `error` string; the first failure fills it and the later calls then return at
 * once, so at most one variable is named. The parsers return nothing on malformed text, and the
 * lambdas pass that on as false. Some lambdas store before they check, which does no harm because
 * the settings go out only while `error` is empty. The caller must hand in an empty `error`:
 * leftover text would skip the reads and give nothing back.
 */
#include "service/service_settings.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "service/member_rules.h"

#ifndef FROSTO_DEFAULT_SCRAMBLE_KEY
#error "the build gives the default scramble key"
#endif

namespace {

// Takes the text only when from_chars reads it to its last character, so "80x", " 80" and "+80"
// are refused. Both bounds belong to the range. A number too large for Number is an error and does
// not wrap: "70000" as a uint16_t fails before the bounds are looked at.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// An http(s) address with nothing in it that could break out of a link or a mail.
bool isWebAddress(std::string_view url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    if (url.size() > 200) return false;
    for (const char c : url) {
        // The first two tests drop spaces, control characters, DEL and bytes outside ASCII. They
        // work whether char is signed or not: such a byte is either negative, and below the space,
        // or above '~'.
        if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
    }
    return true;
}

// The comma-separated items of a list; nothing when the list or an item is empty.
std::optional<std::vector<std::string_view>> listItems(std::string_view text) {
    // The items are views into the caller's text and hold only as long as that text does.
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        // At the last item `comma` is npos, and substr then takes all that is left.
        items.push_back(text.substr(0, comma));
        // A trailing comma fails here as well: "a," leaves an empty rest, which the next turn
        // pushes and refuses.
        if (items.back().empty()) return std::nullopt;
        if (comma == std::string_view::npos) return items;
        text = text.substr(comma + 1);
    }
}

// Keeps the order of the list, which carries meaning as the latest build comes last: "7:100,8:200"
// gives {7, 100} and then {8, 200}. Both numbers are decimal. A fingerprint may be 0, a byte count
// may not, and one bad entry refuses the whole list.
std::optional<std::vector<ReleasedBuild>> parseBuilds(std::string_view text) {
    const auto items = listItems(text);
    if (!items) return std::nullopt;
    std::vector<ReleasedBuild> builds;
    for (const std::string_view entry : *items) {
        // The split is at the first colon; a second one stays in the byte count's text and makes
        // parseNumber refuse it.
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto fingerprint = parseNumber<std::uint32_t>(entry.substr(0, colon), 0, UINT32_MAX);
        const auto bytes = parseNumber<std::uint32_t>(entry.substr(colon + 1), 1, UINT32_MAX);
        if (!fingerprint || !bytes) return std::nullopt;
        builds.push_back({*fingerprint, *bytes});
    }
    return builds;
}

}  // namespace

std::optional<std::int64_t> parseDay(const std::string& text) {
    // Fixing the length and the dashes first keeps the slices below within the text and makes each
    // exactly four or two characters long.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = parseNumber<int>(std::string_view(text).substr(0, 4), 1970, 9999);
    const auto month = parseNumber<unsigned>(std::string_view(text).substr(5, 2), 1, 12);
    const auto day = parseNumber<unsigned>(std::string_view(text).substr(8, 2), 1, 31);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                                           std::chrono::day(*day)};
    // The range above lets day 31 through for each month; this refuses dates the calendar lacks,
    // such as "2023-02-30", before the conversion to days. "1970-01-02" comes out as 1.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

// The reverse of parseDay: 0 gives "1970-01-01" and 31 gives "1970-02-01". The zero padding keeps
// the fixed width that parseDay insists on.
std::string dayText(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<ServiceSettings> readServiceSettings(const EnvironmentLookup& lookup, std::string& error) {
    ServiceSettings settings;
    settings.gameFiles = FROSTO_DEFAULT_GAME_FILES;
    settings.scrambleKey = parseScrambleKey(FROSTO_DEFAULT_SCRAMBLE_KEY).value_or(ScrambleKey{});
    // Each variable: absent keeps the default; present must parse, or the service stops.
    const auto read = [&](const char* name, const char* expectation, const auto& parse) {
        if (!error.empty()) return;
        // Null means absent. A variable set to empty text is present and goes to its parser, which
        // decides whether empty is allowed. The value is copied into a string straight away, so
        // the lookup's pointer need not outlive this call.
        const char* value = lookup(name);
        if (value && !parse(std::string(value))) error = std::string(name) + " must be " + expectation;
    };

    read("FROSTO_SERVICE_LISTEN", "an address and a port, for example 127.0.0.1:8080",
         [&](const std::string& v) {
             const std::size_t colon = v.rfind(':');
             if (colon == std::string::npos || !isHostName(std::string_view(v).substr(0, colon)))
                 return false;
             const auto port = parseNumber<std::uint16_t>(std::string_view(v).substr(colon + 1), 0, 65535);
             if (!port) return false;
             settings.listenHost = v.substr(0, colon);
             settings.listenPort = *port;
             return true;
         });
    read("FROSTO_SERVICE_DATABASE", "a postgresql:// address or the path of an SQLite file",
         [&](const std::string& v) {
             settings.database = v;
             return !v.empty();
         });
    read("FROSTO_SCRAMBLE_KEY", "16 hexadecimal digits, spaces between them allowed",
         [&](const std::string& v) {
             const auto key = parseScrambleKey(v);
             if (key) settings.scrambleKey = *key;
             return key.has_value();
         });
    read("FROSTO_COMPETITION_START", "a date written YYYY-MM-DD", [&](const std::string& v) {
        settings.competitionStartDay = parseDay(v);
        return settings.competitionStartDay.has_value();
    });
    read("FROSTO_RELEASED_BUILDS", "FINGERPRINT:BYTES of each released build, comma-separated, latest last",
         [&](const std::string& v) {
             auto builds = parseBuilds(v);
             if (builds) settings.releasedBuilds = std::move(*builds);
             return builds.has_value();
         });
    read("FROSTO_SERVICE_URL", "an http:// or https:// address", [&](const std::string& v) {
        // Trailing slashes go from the stored copy, so that a path starting with '/' can follow it
        // without doubling the slash. The check still sees the text as it was given.
        settings.publicUrl = v;
        while (settings.publicUrl.ends_with('/')) settings.publicUrl.pop_back();
        return isWebAddress(v);
    });
    read("FROSTO_DOWNLOAD_URL", "an http:// or https:// address", [&](const std::string& v) {
        settings.downloadUrl = v;
        return isWebAddress(v);
    });
    read("FROSTO_SMTP_URL", "an smtp:// or smtps:// address", [&](const std::string& v) {
        settings.smtpUrl = v;
        return (v.starts_with("smtp://") || v.starts_with("smtps://")) && v.size() < 256;
    });
    read("FROSTO_MAIL_FROM", "an e-mail address", [&](const std::string& v) {
        settings.mailFrom = v;
        return isPlainEmail(v);
    });
    read("FROSTO_PASSWORD_PASSES", "a number from 1 to 100", [&](const std::string& v) {
        const auto passes = parseNumber<std::uint64_t>(v, 1, 100);
        if (passes) settings.hashCost.passes = *passes;
        return passes.has_value();
    });
    read("FROSTO_PASSWORD_MEMORY_KIB", "a number of KiB from 8 to 4194304", [&](const std::string& v) {
        // The upper bound, 4194304 KiB, is 4 GiB for one hash.
        const auto memory = parseNumber<std::size_t>(v, 8, 4194304);
        if (memory) settings.hashCost.memoryKib = *memory;
        return memory.has_value();
    });
    read("FROSTO_SERVICE_THREADS", "a number from 1 to 256", [&](const std::string& v) {
        const auto threads = parseNumber<unsigned>(v, 1, 256);
        if (threads) settings.threads = *threads;
        return threads.has_value();
    });
    read("FROSTO_SERVICE_RATE", "a number of forms per minute from 1 to 1000000", [&](const std::string& v) {
        const auto rate = parseNumber<unsigned>(v, 1, 1000000);
        if (rate) settings.formsPerMinute = *rate;
        return rate.has_value();
    });
    read("FROSTO_SERVICE_PROXIES", "IP addresses, comma-separated", [&](const std::string& v) {
        const auto items = listItems(v);
        if (!items) return false;
        for (const std::string_view address : *items) {
            // A filter on length and characters, not a full parse of an address. The items are
            // views into `v`, so emplace_back makes strings that outlive this call.
            if (address.size() > 45 ||
                address.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos)
                return false;
            settings.proxies.emplace_back(address);
        }
        return true;
    });
    // Shares one parser between plain counts and timeouts. `into` is an unsigned or a
    // chrono::seconds, and the cast to its own type is needed because seconds are not made from a
    // number implicitly. The lower bound is 1, so neither a timeout nor a limit can be set to 0.
    // `high` and the range written in `expectation` must be changed together.
    const auto readCount = [&](const char* name, const char* expectation, unsigned high, auto& into) {
        read(name, expectation, [&](const std::string& v) {
            const auto count = parseNumber<unsigned>(v, 1, high);
            if (count) into = std::remove_reference_t<decltype(into)>(*count);
            return count.has_value();
        });
    };
    readCount("FROSTO_SERVICE_IDLE_SECONDS", "a number of seconds from 1 to 3600", 3600,
              settings.idleTimeout);
    readCount("FROSTO_SERVICE_REQUEST_SECONDS", "a number of seconds from 1 to 3600", 3600,
              settings.requestTimeout);
    readCount("FROSTO_SERVICE_CONNECTIONS", "a number from 1 to 1000000", 1000000, settings.connections);
    readCount("FROSTO_SERVICE_CONNECTIONS_PER_CLIENT", "a number from 1 to 1000000", 1000000,
              settings.connectionsPerClient);
    read("FROSTO_SERVICE_GAME_FILES", "the path of a folder, or empty", [&](const std::string& v) {
        // Empty text is accepted and replaces the build's default folder, which turns the game
        // off; leaving the variable unset keeps the default.
        settings.gameFiles = v;
        return v.size() < 4096;
    });
    if (!error.empty()) return std::nullopt;
    return settings;
}

std::optional<ServiceSettings> readServiceSettingsFromEnvironment(std::string& error) {
    return readServiceSettings([](const char* name) { return std::getenv(name); }, error);
}

/*
 * Reads the service's settings from named variables, through a table whose rows also give the
 * texts for error messages and documentation. The defaults are put in place first; then the parser
 * in the row of each variable that is present writes its value into the settings and says whether
 * it was sound. The first unsound value ends the reading with an error and the half-filled
 * settings are thrown away, which is why a parser may write before it checks. The helpers above
 * the table split, check and convert values for its rows.
 */
#include "service/operating/service_settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "service/basics/calendar.h"
#include "service/basics/whole_number.h"
#include "service/members/member_rules.h"

#ifndef FROSTO_DEFAULT_SCRAMBLE_KEY
#error "the build gives the default scramble key"
#endif

namespace service {

namespace {

// Letters are compared by range and not with isalnum(), so the locale has no say. An IPv4 address
// passes too, being digits and dots; a colon does not, which makes parseListen() refuse an IPv6
// address without brackets.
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
    // The scheme has to be in lower case: one written HTTPS is refused.
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    if (url.size() > 200) return false;
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and caught by c <= ' '; where it
        // is unsigned, c > '~' catches them. Either way text outside ASCII is refused along with
        // spaces and control characters.
        if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\') return false;
    }
    return true;
}

// The comma-separated items of a list; nothing when the list or an item is empty.
std::optional<std::vector<std::string_view>> listItems(std::string_view text) {
    // The views point into text, so the caller must keep that string for as long as it uses them.
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        // With no comma left, substr(0, npos) is all that remains. "a,b" gives a, then b; "a,"
        // gives a and then an empty item, which refuses the whole list, as an empty text does at
        // once.
        items.push_back(text.substr(0, comma));
        if (items.back().empty()) return std::nullopt;
        if (comma == std::string_view::npos) return items;
        text = text.substr(comma + 1);
    }
}

// The order is kept, since the last build counts as the latest: "17:2048,18:4096" gives {17, 2048}
// and then {18, 4096}. One bad entry refuses the whole list.
std::optional<std::vector<ReleasedBuild>> parseBuilds(std::string_view text) {
    const auto items = listItems(text);
    if (!items) return std::nullopt;
    std::vector<ReleasedBuild> builds;
    for (const std::string_view entry : *items) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        // A fingerprint may be 0, a size may not. With a second colon, as in "1:2:3", the size
        // would be "2:3", which is no whole number, and the entry is refused.
        const auto fingerprint = wholeNumberBetween<std::uint32_t>(entry.substr(0, colon), 0, UINT32_MAX);
        const auto bytes = wholeNumberBetween<std::uint32_t>(entry.substr(colon + 1), 1, UINT32_MAX);
        if (!fingerprint || !bytes) return std::nullopt;
        builds.push_back({*fingerprint, *bytes});
    }
    return builds;
}

// A count from 1 to `High` into one field of the settings.
template <auto Field, unsigned High>
bool readCount(const std::string& text, ServiceSettings& settings) {
    // Zero is refused for every setting read this way. High must fit the field's own type, since
    // the cast below does not check.
    const auto count = wholeNumberBetween<unsigned>(text, 1, High);
    // The conversion is written out so that the field may also be of a type made from a number
    // only explicitly, as std::chrono's durations are.
    if (count) settings.*Field = std::remove_reference_t<decltype(settings.*Field)>(*count);
    return count.has_value();
}

// "yes" or "no" into one flag of the settings.
template <auto Field>
bool readYesNo(const std::string& text, ServiceSettings& settings) {
    // Written before the check: "Yes" with a capital sets false and is then refused, and the
    // caller drops the settings.
    settings.*Field = text == "yes";
    return text == "yes" || text == "no";
}

// "host:port", "[IPv6 address]:port".
bool parseListen(const std::string& v, std::string& host, std::uint16_t& port) {
    // The last colon parts host and port, for an IPv6 address has colons of its own. In
    // "[::1]:8080" it is at index 5, which leaves "[::1]" before it and 8080 after it.
    const std::size_t colon = v.rfind(':');
    if (colon == std::string::npos) return false;
    std::string_view named = std::string_view(v).substr(0, colon);
    const bool bracketed = named.starts_with('[') && named.ends_with(']');
    if (bracketed) {
        // A text that starts with [ and ends with ] has at least two characters, so size() - 2
        // cannot wrap around. The address is kept without its brackets, as "::1".
        named = named.substr(1, named.size() - 2);
        if (named.empty() || named.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return false;
    } else if (!isHostName(named)) {
        return false;
    }
    // 0 is let through: it asks for a free port, and bind() then tells which one it became.
    const auto number = wholeNumberBetween<std::uint16_t>(std::string_view(v).substr(colon + 1), 0, 65535);
    if (!number) return false;
    // Set last, once everything has passed, so a refused value leaves host and port as they were.
    host = std::string(named);
    port = *number;
    return true;
}

bool readProxies(const std::string& text, ServiceSettings& settings) {
    const auto items = listItems(text);
    if (!items) return false;
    for (const std::string_view address : *items) {
        if (address.size() > 45 ||
            address.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos)
            return false;
        settings.proxies.emplace_back(address);
    }
    return true;
}

// A text the pages show: not empty, no longer than `limit` bytes, no control characters.
bool readShownText(const std::string& value, std::size_t limit, std::string& into) {
    // The limit below is in bytes, not letters: an å takes two in UTF-8, so 100 bytes hold 50 of
    // them.
    into = value;
    return !value.empty() && value.size() <= limit && std::none_of(value.begin(), value.end(), [](char c) {
        // Without the cast, a signed char would make the bytes of å, ä and ö negative and so less
        // than 0x20, and Swedish names would be refused.
        return static_cast<unsigned char>(c) < 0x20;
    });
}

// One setting: its variable, what docs/operating.md's table and --help say of it, what a
// malformed value is told it must be, and how a value goes into the settings.
struct ServiceSetting {
    const char* name;
    // Goes as it stands into a cell of a Markdown table, so a | or a line break in it would break
    // the row; the same holds for byDefault.
    const char* meaning;
    // A text for the reader and nothing more: changing it does not change the value used when the
    // variable is absent, so the two have to be changed together.
    const char* byDefault;
    // Follows the variable's name and "must be" in the error, so it is worded to end that
    // sentence.
    const char* expectation;
    // A plain function pointer, so a lambda in the table can capture nothing. False refuses the
    // value; the settings may have been written to by then.
    bool (*parse)(const std::string& value, ServiceSettings& settings);
};

// Read from top to bottom: with several bad values the uppermost row's is the one reported, and
// the printed table has the same order. A new setting needs its field and a row here; reading,
// errors and the printed table follow from the row.
const ServiceSetting ServiceSettingTable[] = {
    {"FROSTO_SERVICE_LISTEN",
     "address and port to listen on (`[::1]:8080`, `[::]:8080` for IPv6; port 0 takes a free one); a listening "
     "socket handed over by systemd (socket activation) takes its place",
     "`127.0.0.1:8080`", "an address and a port, for example 127.0.0.1:8080 or [::1]:8080",
     [](const std::string& v, ServiceSettings& s) { return parseListen(v, s.listenHost, s.listenPort); }},
    {"FROSTO_SERVICE_DATABASE", "a `postgresql://` address, or the path of an SQLite file",
     "`frosto-service.sqlite` (`./serve`: `data/frosto-service.sqlite`)",
     "a postgresql:// address or the path of an SQLite file",
     [](const std::string& v, ServiceSettings& s) {
         // Whether this is an address or a path is not looked at here; an empty text alone is
         // refused.
         s.database = v;
         return !v.empty();
     }},
    {"FROSTO_SCRAMBLE_KEY", "the game's scramble key", "the game's default",
     "16 hexadecimal digits, spaces between them allowed",
     [](const std::string& v, ServiceSettings& s) {
         const auto key = parseScrambleKey(v);
         // Tested before it is read, because an empty optional must not be dereferenced. Rows
         // below with a number of their own do the same.
         if (key) s.scrambleKey = *key;
         return key.has_value();
     }},
    {"FROSTO_COMPETITION_START", "the first day of the competitions, `YYYY-MM-DD` (days are UTC)",
     "the day the database was made", "a date written YYYY-MM-DD",
     [](const std::string& v, ServiceSettings& s) {
         // The field is itself an optional, so the result is stored as it is and then asked
         // whether it holds a day.
         s.competitionStartDay = parseDay(v);
         return s.competitionStartDay.has_value();
     }},
    {"FROSTO_COMPETITION_PERIODS",
     "how many periods of 28 days follow each other from the first day (each with its daily, weekly and bonus "
     "competitions); `0` for no end",
     "0", "a number from 0 to 10000",
     [](const std::string& v, ServiceSettings& s) {
         // 0 has a meaning here, no end, so readCount(), which begins at 1, cannot serve.
         const auto periods = wholeNumberBetween<unsigned>(v, 0, 10000);
         if (periods) s.competitionPeriods = *periods;
         return periods.has_value();
     }},
    {"FROSTO_RELEASED_BUILDS",
     "`FINGERPRINT:BYTES` of each released game build, comma-separated, latest last",
     "none: every build counts as the latest",
     "FINGERPRINT:BYTES of each released build, comma-separated, latest last",
     [](const std::string& v, ServiceSettings& s) {
         auto builds = parseBuilds(v);
         // Moved and not copied, which is why builds is not const like the results in other rows.
         if (builds) s.releasedBuilds = std::move(*builds);
         return builds.has_value();
     }},
    {"FROSTO_SERVICE_URL", "the address players reach the pages at, for links in mail",
     "`http://` and the listen address", "an http:// or https:// address",
     [](const std::string& v, ServiceSettings& s) {
         // Slashes at the end are cut, so that a path put after the address gives no double one:
         // an address ending in "/spel//" is kept ending in "/spel". The check is made on v, so
         // its limit of 200 bytes counts the slashes too.
         s.publicUrl = v;
         while (s.publicUrl.ends_with('/')) s.publicUrl.pop_back();
         return isWebAddress(v);
     }},
    {"FROSTO_DOWNLOAD_URL", "where the latest game is to be had, shown on the version page", "none",
     "an http:// or https:// address",
     [](const std::string& v, ServiceSettings& s) {
         s.downloadUrl = v;
         return isWebAddress(v);
     }},
    {"FROSTO_SMTP_URL", "the mail relay, `smtp://host:port` or `smtps://…`", "none: no mail is sent",
     "an smtp:// or smtps:// address",
     [](const std::string& v, ServiceSettings& s) {
         s.smtpUrl = v;
         // At most 255 bytes, with the scheme in lower case. What follows the scheme is not looked
         // at here.
         return (v.starts_with("smtp://") || v.starts_with("smtps://")) && v.size() < 256;
     }},
    {"FROSTO_MAIL_FROM", "the sender of the service's mail", "`frosto@localhost`", "an e-mail address",
     [](const std::string& v, ServiceSettings& s) {
         s.mailFrom = v;
         return isPlainEmail(v);
     }},
    {"FROSTO_MAIL_FROM_NAME", "the sender's name on the service's mail", "the organiser, `FROSTO_ORGANISER`",
     "a name of at most 100 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 100, s.mailSenderName); }},
    {"FROSTO_MAIL_RETRY_SECONDS",
     "how long a mail the relay did not take waits before it is tried again; each later wait is twice the one "
     "before (up to 6 hours, 10 attempts)",
     "60", "a number of seconds from 1 to 3600", readCount<&ServiceSettings::mailRetrySeconds, 3600>},
    {"FROSTO_PASSWORD_PASSES", "the Argon2id passes of a password hash", "2", "a number from 1 to 100",
     [](const std::string& v, ServiceSettings& s) {
         // readCount() takes a pointer to a member of ServiceSettings itself; passes lies one step
         // down, inside hashCost, so this row and the next parse by hand.
         const auto passes = wholeNumberBetween<std::uint64_t>(v, 1, 100);
         if (passes) s.hashCost.passes = *passes;
         return passes.has_value();
     }},
    {"FROSTO_PASSWORD_MEMORY_KIB", "the Argon2id memory of a password hash, in KiB", "65536",
     "a number of KiB from 8 to 4194304",
     [](const std::string& v, ServiceSettings& s) {
         // The upper bound, 4194304 KiB, is 4 GiB. Forms are hashed at the same time, one per
         // thread: with the defaults, 8 threads of 65536 KiB (64 MiB) can take 512 MiB together.
         const auto memory = wholeNumberBetween<std::size_t>(v, 8, 4194304);
         if (memory) s.hashCost.memoryKib = *memory;
         return memory.has_value();
     }},
    {"FROSTO_SERVICE_THREADS", "forms (each a password hash) worked on at once, and as many page requests",
     "8", "a number from 1 to 256", readCount<&ServiceSettings::threads, 256>},
    {"FROSTO_SERVICE_RATE", "forms one client address may post per minute before it gets \"try later\"", "30",
     "a number of forms per minute from 1 to 1000000", readCount<&ServiceSettings::formsPerMinute, 1000000>},
    {"FROSTO_SERVICE_READ_RATE",
     "pages one client address may ask for per minute before it gets status 429 (counted apart from the forms)",
     "600", "a number of pages per minute from 1 to 100000000",
     readCount<&ServiceSettings::readsPerMinute, 100000000>},
    {"FROSTO_SERVICE_PROXIES",
     "addresses of the proxies in front (a load balancer), comma-separated: for their requests the client is the "
     "address the nearest of them saw (the `X-Forwarded-For` values of every such line together, read from the "
     "last back past these proxies only), and their connections are not bounded per address",
     "none", "IP addresses, comma-separated", readProxies},
    {"FROSTO_SERVICE_PROXY_PROTOCOL",
     "`yes` when every connection begins with a PROXY protocol header, version 2 (haproxy's `send-proxy-v2`): "
     "the client is the address in it, `X-Forwarded-For` is not read, and a connection without a sound header "
     "(or from an address not in `FROSTO_SERVICE_PROXIES`, when that is given) is closed",
     "`no`", "yes or no", readYesNo<&ServiceSettings::proxyProtocol>},
    {"FROSTO_ORGANISER",
     "who runs the competitions, named on the rules, the privacy page and every page's foot", "`Vimmla`",
     "a name of at most 100 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 100, s.organiser); }},
    {"FROSTO_ORGANISER_ADDRESS", "the organiser's postal address, on the rules and the privacy page", "none",
     "an address of at most 200 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 200, s.organiserAddress); }},
    {"FROSTO_CONTACT_MAIL", "the address players write to, on every page", "the sender, `FROSTO_MAIL_FROM`",
     "an e-mail address",
     [](const std::string& v, ServiceSettings& s) {
         s.contactMail = v;
         return isPlainEmail(v);
     }},
    {"FROSTO_PRIZE_DAY", "the prize of each day's winner, as the rules page tells it", "none",
     "a text of at most 200 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 200, s.dailyPrize); }},
    {"FROSTO_PRIZE_WEEK", "the prize of each week's winner", "none", "a text of at most 200 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 200, s.weeklyPrize); }},
    {"FROSTO_PRIZE_BONUS", "the prizes of the bonus competition's winners", "none",
     "a text of at most 200 characters",
     [](const std::string& v, ServiceSettings& s) { return readShownText(v, 200, s.bonusPrize); }},
    {"FROSTO_SERVICE_TLS",
     "`yes` when players reach the pages over HTTPS through a TLS proxy in front: the form cookie is then "
     "`Secure` and browsers are told to keep to HTTPS (`Strict-Transport-Security`)",
     "`no`", "yes or no", readYesNo<&ServiceSettings::behindTls>},
    {"FROSTO_SERVICE_IDLE_SECONDS", "how long a connection may wait for its next request before it is closed",
     "15", "a number of seconds from 1 to 3600", readCount<&ServiceSettings::idleTimeout, 3600>},
    {"FROSTO_SERVICE_REQUEST_SECONDS",
     "how long a request's header, once begun, and then its body may take to arrive", "10",
     "a number of seconds from 1 to 3600", readCount<&ServiceSettings::requestTimeout, 3600>},
    {"FROSTO_SERVICE_CONNECTIONS",
     "connections held open at once; when all are open, a new one takes the place of the one that has waited "
     "longest for a request (then of the one slowest to send its request), and past half of them the wait for a "
     "next request shortens (down to 1 s when full)",
     "10000", "a number from 1 to 1000000", readCount<&ServiceSettings::connections, 1000000>},
    {"FROSTO_SERVICE_CONNECTIONS_PER_CLIENT", "connections held open at once from one client address", "64",
     "a number from 1 to 1000000", readCount<&ServiceSettings::connectionsPerClient, 1000000>},
    {"FROSTO_SERVICE_METRICS_LISTEN",
     "address and port of the metrics for Prometheus, at `/metrics` (keep it off the internet)", "none",
     "an address and a port, for example 127.0.0.1:9100",
     [](const std::string& v, ServiceSettings& s) { return parseListen(v, s.metricsHost, s.metricsPort); }},
    {"FROSTO_UNCONFIRMED_DAYS",
     "how many days a membership whose address is never confirmed is kept; then it is ended as a member "
     "ends it",
     "30", "a number of days from 8 to 3650 (past the week its link works)",
     [](const std::string& v, ServiceSettings& s) {
         // The lower bound of 8 lies past the 7 days that a confirming link works; with a smaller
         // one a membership could be ended while its link was still good.
         const auto days = wholeNumberBetween<unsigned>(v, 8, 3650);
         if (days) s.unconfirmedDays = *days;
         return days.has_value();
     }},
    {"FROSTO_UNVERIFIED_SCORES",
     "`yes` lets scores without a replay (from builds before replays) reach the boards, marked as unverified; "
     "with `no` they are kept for the operator",
     "`no`", "yes or no", readYesNo<&ServiceSettings::unverifiedScores>},
    {"FROSTO_OWN_SEED_SCORES",
     "`yes` lets verified games played on the game's own seed (its ticket did not come in time: no network as "
     "it began) reach the boards, marked as such beside the games on a seed the service dealt; with `no` they "
     "are kept for the operator",
     "`yes`", "yes or no", readYesNo<&ServiceSettings::ownSeedScores>},
    {"FROSTO_REPLAY_WORKERS", "replays played again at once (each one process); the others wait their turn",
     "4", "a number from 1 to 256", readCount<&ServiceSettings::replayWorkers, 256>},
    {"FROSTO_REPLAY_SECONDS", "how long one replay may take to play again before it is refused", "10",
     "a number of seconds from 1 to 600", readCount<&ServiceSettings::replayTimeLimit, 600>},
    {"FROSTO_SERVICE_ACCESS_LOG",
     "the file the access log (combined log format) is appended to, `-` for standard output, `none` for no log; "
     "SIGHUP opens the file again (after it was moved aside), and lines the log cannot take at once are dropped "
     "and counted, never waited for",
     "`-`", "the path of a file, - or none",
     [](const std::string& v, ServiceSettings& s) {
         // "-" and "none" are stored as they come, like any path; the parser gives them no meaning
         // of their own.
         s.accessLog = v;
         return !v.empty();
     }},
    {"FROSTO_SERVICE_GAME_FILES", "the folder of the browser game served at `/spela/`; empty: none",
     "the installed `share/frosto-service/spela` beside the program's `bin/`, else the build's `web/site`",
     "the path of a folder, or empty",
     [](const std::string& v, ServiceSettings& s) {
         // An empty value is accepted and replaces the default folder, which turns the game off.
         // Leaving the variable out is something else: the default folder then stays.
         s.gameFiles = v;
         return v.size() < 4096;
     }},
};

// The browser game installed with the program (share/frosto-service/spela of its
// prefix), else the one of the build it was made in, when it made one.
std::string defaultGameFiles() {
    // With an error_code these filesystem calls report a failure instead of throwing, so on a
    // system without /proc the function goes on to the build's folder.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The parent of self is the folder the program lies in, and lexically_normal() folds any ..
    // steps without asking the disk. After a failed read self is empty and this path means
    // nothing, hence the test of error before it is used.
    const auto installed = (self.parent_path() / FROSTO_INSTALLED_GAME_FILES).lexically_normal();
    // A folder without index.html counts as no installed game.
    if (!error && std::filesystem::is_regular_file(installed / "index.html", error))
        return installed.string();
    // Returned without a look at the disk, so the folder need not exist.
    return FROSTO_DEFAULT_GAME_FILES;
}

}  // namespace

// On nullopt, error holds one sentence for the operator; on success it is left untouched.
std::optional<ServiceSettings> readServiceSettings(const EnvironmentLookup& lookup, std::string& error) {
    ServiceSettings settings;
    // This default and the key's are set before the table is gone through, so that a variable can
    // replace them.
    settings.gameFiles = defaultGameFiles();
    settings.scrambleKey = parseScrambleKey(FROSTO_DEFAULT_SCRAMBLE_KEY).value_or(ScrambleKey{});
    // Each variable: absent keeps the default; present must parse, or the service stops.
    for (const ServiceSetting& setting : ServiceSettingTable) {
        // Null means absent, an empty string means present: FROSTO_PRIZE_DAY set to nothing is
        // refused, while FROSTO_SERVICE_GAME_FILES set to nothing is taken.
        const char* value = lookup(setting.name);
        if (value && !setting.parse(value, settings)) {
            // FROSTO_SERVICE_TLS set to "maybe" gives "FROSTO_SERVICE_TLS must be yes or no". The
            // value is not repeated, so a mistyped key does not end up in a log.
            error = std::string(setting.name) + " must be " + setting.expectation;
            return std::nullopt;
        }
    }
    return settings;
}

// Made from the rows that are read at the start, so the printed text cannot name a variable the
// service does not know, nor leave one out.
std::string serviceSettingsTable() {
    std::string table = "| Variable | Meaning | Default |\n|---|---|---|\n";
    for (const ServiceSetting& setting : ServiceSettingTable)
        table +=
            std::string("| `") + setting.name + "` | " + setting.meaning + " | " + setting.byDefault + " |\n";
    return table;
}

std::optional<ServiceSettings> readServiceSettingsFromEnvironment(std::string& error) {
    // The text behind getenv()'s pointer belongs to the environment and may change with it, so
    // call this before starting threads that set variables. Each value is copied into a
    // std::string as it is handed to its parser.
    return readServiceSettings([](const char* name) { return std::getenv(name); }, error);
}

}  // namespace service

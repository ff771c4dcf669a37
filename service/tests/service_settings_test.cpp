// The service's settings from the environment: defaults, good values, and one line
// naming the variable for each malformed one.
#include "service/operating/service_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "service/basics/calendar.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

// Checks how settings are read from variables held in a map, so the in-process tests don't depend
// on the environment they run in; the built program is started only where its exit status or help
// text matters. `read` answers null for a name the map lacks, which keeps a variable that is unset
// apart from one set to an empty text. A malformed value gives no settings and leaves its message
// in `error`. The last two tests hold serviceSettingsTable() against the reader's defaults, the
// program's help and the operator's document.
std::optional<ServiceSettings> read(const std::map<std::string, std::string>& variables, std::string& error) {
    return readServiceSettings(
        [&](const char* name) {
            const auto found = variables.find(name);
            // The pointer is into the map's own string, which outlives the call because the caller
            // holds the map.
            return found == variables.end() ? nullptr : found->second.c_str();
        },
        error);
}

TEST(ServiceSettingsTest, DefaultsAndGoodValues) {
    std::string error;
    const auto defaults = read({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->listenHost, "127.0.0.1");
    EXPECT_EQ(defaults->listenPort, 8080);
    EXPECT_EQ(defaults->scrambleKey, servicetest::DefaultKey);
    EXPECT_FALSE(defaults->competitionStartDay);
    EXPECT_TRUE(defaults->releasedBuilds.empty());

    const auto given = read({{"FROSTO_SERVICE_LISTEN", "0.0.0.0:0"},
                             {"FROSTO_SCRAMBLE_KEY", "0102 0304 0506 0708"},
                             {"FROSTO_COMPETITION_START", "2024-02-29"},
                             {"FROSTO_RELEASED_BUILDS", "1:2,4294967295:3"},
                             {"FROSTO_SERVICE_URL", "https://frosto.example/"},
                             {"FROSTO_SERVICE_PROXIES", "10.0.0.1,::1"},
                             {"FROSTO_SERVICE_TLS", "yes"}},
                            error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->listenHost, "0.0.0.0");
    EXPECT_EQ(given->listenPort, 0);
    EXPECT_EQ(given->scrambleKey, (ScrambleKey{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(dayText(*given->competitionStartDay), "2024-02-29");
    // 4294967295 is the largest 32-bit value and is accepted; the malformed cases try the next one
    // up.
    EXPECT_EQ(given->releasedBuilds, (std::vector<ReleasedBuild>{{1, 2}, {4294967295u, 3}}));
    // The slash at the end of the given address is dropped.
    EXPECT_EQ(given->publicUrl, "https://frosto.example");
    EXPECT_EQ(given->proxies, (std::vector<std::string>{"10.0.0.1", "::1"}));
    EXPECT_TRUE(given->behindTls);
    EXPECT_FALSE(defaults->behindTls);
}

TEST(ServiceSettingsTest, EachMalformedValueIsNamed) {
    // Several cases sit just past a limit: port 65536, a key of 14 digits instead of 16, 29
    // February in a year without one, and 4294967296, which no longer fits 32 bits. The empty
    // database address shows that set but empty is refused, not taken as unset.
    const std::pair<const char*, const char*> cases[] = {
        {"FROSTO_SERVICE_LISTEN", "8080"},
        {"FROSTO_SERVICE_LISTEN", "127.0.0.1:65536"},
        {"FROSTO_SERVICE_LISTEN", "a b:80"},
        {"FROSTO_SERVICE_DATABASE", ""},
        {"FROSTO_SCRAMBLE_KEY", "4672 6f73 746f 39"},
        {"FROSTO_COMPETITION_START", "2023-02-29"},
        {"FROSTO_COMPETITION_START", "1.1.2025"},
        {"FROSTO_RELEASED_BUILDS", "12345"},
        {"FROSTO_RELEASED_BUILDS", "1:2,"},
        {"FROSTO_RELEASED_BUILDS", "4294967296:1"},
        {"FROSTO_SERVICE_URL", "javascript:alert(1)"},
        {"FROSTO_DOWNLOAD_URL", "http://x/\"><script>"},
        {"FROSTO_SMTP_URL", "http://relay"},
        {"FROSTO_MAIL_FROM", "frosto"},
        {"FROSTO_PASSWORD_PASSES", "0"},
        {"FROSTO_PASSWORD_MEMORY_KIB", "4"},
        {"FROSTO_SERVICE_THREADS", "many"},
        {"FROSTO_SERVICE_RATE", "-1"},
        {"FROSTO_SERVICE_IDLE_SECONDS", "0"},
        {"FROSTO_SERVICE_CONNECTIONS_PER_CLIENT", "lots"},
        {"FROSTO_SERVICE_PROXIES", "10.0.0.1,,10.0.0.2"},
        {"FROSTO_SERVICE_TLS", "ja"},
    };
    for (const auto& [name, value] : cases) {
        std::string error;
        EXPECT_FALSE(read({{name, value}}, error)) << name << "=" << value;
        // Searching backwards from position 0 can match only there, so this tests that the message
        // begins with the variable's name.
        EXPECT_EQ(error.rfind(std::string(name) + " must be ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ServiceSettingsTest, TheServiceStopsOnAMalformedValueWithStatusTwo) {
    const servicetest::TempFolder folder;
    const auto log = folder.path() / "out.txt";
    support::ChildProcess service({FROSTO_SERVICE_EXECUTABLE},
                                  support::environmentWith({{"FROSTO_SCRAMBLE_KEY", "geheim"}}),
                                  log.string());
    // A service that took the key and went on running would give a negative value here once the
    // wait is over.
    EXPECT_EQ(service.waitForExit(std::chrono::seconds(30)), 2);
    // The whole output is compared, so one more line would fail the test too.
    EXPECT_EQ(
        servicetest::readWhole(log),
        "frosto_service: FROSTO_SCRAMBLE_KEY must be 16 hexadecimal digits, spaces between them allowed\n");
}

// Every default the table gives as a value (a number, or one word in backquotes) is
// the one the service takes when the variable is not set.
TEST(ServiceSettingsTest, TheTablesDefaultsAreTheServices) {
    std::string error;
    const auto unset = read({}, error);
    ASSERT_TRUE(unset) << error;
    std::istringstream table(serviceSettingsTable());
    std::string row;
    while (std::getline(table, row)) {
        // Skips the heading and the line under it, whose first cell has no backquote.
        if (!row.starts_with("| `")) continue;
        const std::string name = row.substr(3, row.find('`', 3) - 3);
        // The row's closing " |" has no space after it, so the last " | " opens the last column.
        // In "| `X` | text | 30 |" it is at 12, the value starts at 15, and 19 - 2 - 15 leaves the
        // two characters "30".
        const std::size_t lastColumn = row.rfind(" | ") + 3;
        std::string value = row.substr(lastColumn, row.size() - 2 - lastColumn);
        // The second backquote must be the last character, so a cell with two quoted words counts
        // as prose and is skipped below.
        const bool quoted =
            value.size() > 2 && value.front() == '`' && value.find('`', 1) == value.size() - 1;
        if (quoted) value = value.substr(1, value.size() - 2);
        if (!quoted && (value.empty() || value.find_first_not_of("0123456789") != std::string::npos))
            continue;
        const auto given = read({{name, value}}, error);
        ASSERT_TRUE(given) << name << "=" << value << ": " << error;
        // Compares all the settings, with the default given outright against nothing given.
        EXPECT_TRUE(*given == *unset) << "the table says " << name << " is " << value << " when unset";
    }
}

// The operator's document's table of the settings is the one --help prints, line for line.
TEST(ServiceSettingsTest, HelpPrintsTheOperatorsTable) {
    const std::string help = support::runAndCapture({FROSTO_SERVICE_EXECUTABLE, "--help"},
                                                    support::environmentWith({}), std::chrono::seconds(30));
    const std::string table = serviceSettingsTable();
    EXPECT_NE(help.find("\n\n" + table), std::string::npos) << help;
    const std::string readme = servicetest::readWhole(FROSTO_SOURCE_DIR "/docs/operating.md");
    const std::size_t intro = readme.find("stops the service with one line and status 2");
    ASSERT_NE(intro, std::string::npos);
    // Searching from the introducing sentence passes over any such heading before it. If none
    // follows, `start` is npos, the next search finds nothing either, and the check on `end`
    // catches both.
    const std::size_t start = readme.find("| Variable |", intro);
    const std::size_t end = readme.find("\n\n", start);
    ASSERT_NE(end, std::string::npos);
    // The extra character keeps the last row's newline but not the blank line after it.
    EXPECT_EQ(readme.substr(start, end + 1 - start), table);
}

}  // namespace

}  // namespace service

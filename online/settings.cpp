/*
 * Reads four settings from the environment, checks each against its form and holds the set in
 * force in one shared object. The parsers are constexpr, so the same code checks the build
 * defaults during compilation, where a malformed one stops the build, and the variables at run
 * time. loadSettings fills a separate copy and assigns it after the last check, so a failure part
 * of the way changes nothing. settings() gives a reference to the shared object, so a later load
 * or restore shows through references already held.
 */
#include "online/settings.h"

#include <string_view>

#include "platform/platform.h"

namespace {

constexpr std::size_t MaxHostLength = HostCapacity - 1;
constexpr std::size_t MaxLabelLength = 63;

constexpr bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr bool isValidHostName(std::string_view name) {
    if (name.empty() || name.size() > MaxHostLength) return false;
    std::size_t labelStart = 0;
    // The loop runs one step past the end so that the last label is checked by the same code as
    // those before a dot. For "a.b" labels end at 1 and 3. "a..b", ".a" and "a." each yield an
    // empty label and are refused.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.') {
            if (!isLetterOrDigit(name[i]) && name[i] != '-') return false;
            continue;
        }
        const std::string_view label = name.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > MaxLabelLength) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        labelStart = i + 1;
    }
    return true;
}

constexpr bool parsePort(std::string_view text, std::uint16_t& port) {
    // Five digits give at most 99999, so the sum cannot overflow before the range check. Leading
    // zeros pass: "00080" is port 80.
    if (text.empty() || text.size() > 5) return false;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// `host` and `port` are written only after both parts have passed. The split is at the first
// colon, so in "a:80:1" the port text is "80:1" and fails on its colon; "a:" fails on an empty
// port.
constexpr bool parseHost(std::string_view text, char (&host)[HostCapacity], std::uint16_t& port) {
    std::string_view name = text;
    std::uint16_t parsedPort = 80;
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        name = text.substr(0, colon);
        if (!parsePort(text.substr(colon + 1), parsedPort)) return false;
    }
    if (!isValidHostName(name)) return false;
    // Fills the whole array, so nothing of a longer earlier name remains. A valid name has at most
    // 253 characters, which leaves a terminator.
    for (std::size_t i = 0; i < HostCapacity; ++i) host[i] = i < name.size() ? name[i] : '\0';
    port = parsedPort;
    return true;
}

static_assert(platform::MaxScale <= 9, "a scale is one digit");

constexpr bool parseScale(std::string_view text, int& scale) {
    if (text == "auto") {
        scale = 0;
        return true;
    }
    // "0" is refused because 0 is the stored form of "auto". Two characters, as in "10", are
    // refused by length.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + platform::MaxScale) return false;
    scale = text[0] - '0';
    return true;
}

// The parse results are ignored here because the static assertions below prove that every default
// parses.
constexpr Settings buildDefaults() {
    Settings defaults;
    parseHost(FROSTO_DEFAULT_SERVICE_HOST, defaults.serviceHost, defaults.servicePort);
    parseHost(FROSTO_DEFAULT_SPONSOR_HOST, defaults.sponsorHost, defaults.sponsorPort);
    defaults.scrambleKey = parseScrambleKey(FROSTO_DEFAULT_SCRAMBLE_KEY).value_or(ScrambleKey{});
    parseScale(FROSTO_DEFAULT_SCALE, defaults.scale);
    return defaults;
}

constexpr bool validHostDefault(std::string_view text) {
    char host[HostCapacity] = {};
    std::uint16_t port = 0;
    return parseHost(text, host, port);
}

static_assert(validHostDefault(FROSTO_DEFAULT_SERVICE_HOST), "FROSTO_SERVICE_HOST default is malformed");
static_assert(validHostDefault(FROSTO_DEFAULT_SPONSOR_HOST), "FROSTO_SPONSOR_HOST default is malformed");
static_assert(parseScrambleKey(FROSTO_DEFAULT_SCRAMBLE_KEY).has_value(),
              "FROSTO_SCRAMBLE_KEY default is malformed");

constexpr bool validScaleDefault(std::string_view text) {
    int scale = 0;
    return parseScale(text, scale);
}

static_assert(validScaleDefault(FROSTO_DEFAULT_SCALE), "FROSTO_SCALE default is malformed");

Settings current = buildDefaults();

// The variable's value, or the build default when it is not set at all.
std::string valueOf(const char* variable, const char* fallback) {
    std::string value;
    if (!platform::environmentVariable(variable, value)) value = fallback;
    return value;
}

constexpr const char* HostExpectation =
    " must be a host name (letters, digits, '-' and '.', at most 253 characters), "
    "optionally followed by ':' and a port from 1 to 65535";

}  // namespace

bool loadSettings(std::string& error) {
    Settings loaded;
    // The string from valueOf lives only until the end of this condition; parseHost copies the
    // name into the array, so no view of it outlives the string.
    if (!parseHost(valueOf("FROSTO_SERVICE_HOST", FROSTO_DEFAULT_SERVICE_HOST), loaded.serviceHost,
                   loaded.servicePort)) {
        error = std::string("FROSTO_SERVICE_HOST") + HostExpectation;
        return false;
    }
    if (!parseHost(valueOf("FROSTO_SPONSOR_HOST", FROSTO_DEFAULT_SPONSOR_HOST), loaded.sponsorHost,
                   loaded.sponsorPort)) {
        error = std::string("FROSTO_SPONSOR_HOST") + HostExpectation;
        return false;
    }
    const auto key = parseScrambleKey(valueOf("FROSTO_SCRAMBLE_KEY", FROSTO_DEFAULT_SCRAMBLE_KEY));
    if (!key) {
        error =
            "FROSTO_SCRAMBLE_KEY must be 16 hexadecimal digits, spaces between them allowed "
            "(for example \"4672 6f73 746f 3938\")";
        return false;
    }
    loaded.scrambleKey = *key;
    if (!parseScale(valueOf("FROSTO_SCALE", FROSTO_DEFAULT_SCALE), loaded.scale)) {
        // The 8 is written out here while parseScale takes its bound from platform::MaxScale, so
        // the two have to be changed together.
        error = "FROSTO_SCALE must be a whole number from 1 to 8, or auto";
        return false;
    }
    current = loaded;
    return true;
}

const Settings& settings() {
    return current;
}

void restoreDefaultSettings() {
    current = buildDefaults();
}

/*
 * Checks how loadSettings() turns three environment variables into the settings that settings()
 * returns. The tests set variables through ScopedSetting, load, and then look either at the stored
 * values or at the error text. A refused load must name the variable at fault and leave the stored
 * settings alone. Because settings() gives the result of an earlier load, a test has to load
 * successfully before it reads values from it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/settings.h"
#include "tests/online_test_support.h"

namespace {

using onlinetest::ScopedSetting;

class SettingsTest : public ::testing::Test {};

// The key is raw bytes with no terminator, so the length is passed explicitly. Reading it as a C
// string would cut a key at its first zero byte.
std::string keyText(const Settings& loaded) {
    return std::string(reinterpret_cast<const char*>(loaded.scrambleKey.data()), ScrambleKeySize);
}

TEST_F(SettingsTest, UnsetVariablesGiveTheBuildDefaults) {
    // A null pointer here means the variable is absent, which gives the default. An empty string
    // is a different case and is refused in the tests below.
    ScopedSetting service("FROSTO_SERVICE_HOST", nullptr);
    ScopedSetting sponsor("FROSTO_SPONSOR_HOST", nullptr);
    ScopedSetting key("FROSTO_SCRAMBLE_KEY", nullptr);
    std::string error;
    ASSERT_TRUE(loadSettings(error));
    EXPECT_STREQ(settings().serviceHost, "www.vimmla.example");
    EXPECT_EQ(settings().servicePort, 80);
    EXPECT_STREQ(settings().sponsorHost, "www.bildax.example");
    EXPECT_EQ(settings().sponsorPort, 80);
    EXPECT_EQ(keyText(settings()), "Frosto98");
}

// Ports 1 and 65535 are the two ends of the accepted range, and a host without a colon gets port
// 80. The mixed-case name must come back with its case unchanged.
TEST_F(SettingsTest, AcceptsHostsWithAndWithoutPort) {
    struct Case {
        const char* value;
        const char* host;
        int port;
    } const cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"Score-Server.example.org", "Score-Server.example.org", 80},
        {"localhost:1", "localhost", 1},
        {"a:65535", "a", 65535},
        {"x1.y2", "x1.y2", 80},
    };
    for (const auto& c : cases) {
        // The same value goes to both variables, so the two hosts are held to the same parsing
        // rules.
        ScopedSetting service("FROSTO_SERVICE_HOST", c.value);
        ScopedSetting sponsor("FROSTO_SPONSOR_HOST", c.value);
        std::string error;
        ASSERT_TRUE(loadSettings(error)) << c.value << ": " << error;
        EXPECT_STREQ(settings().serviceHost, c.host) << c.value;
        EXPECT_EQ(settings().servicePort, c.port) << c.value;
        EXPECT_STREQ(settings().sponsorHost, c.host) << c.value;
        EXPECT_EQ(settings().sponsorPort, c.port) << c.value;
    }
}

TEST_F(SettingsTest, RefusesAnyHostThatCouldChangeAnAddress) {
    // One character over the 63 that DNS allows in a label.
    const std::string longLabel(64, 'a');
    // Each label is at its limit of 63 but not over it, so only the total length, 4 * 63 + 3 dots
    // = 255, can cause the refusal.
    const std::string longHost = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                 std::string(63, 'c') + "." + std::string(63, 'd');  // 255 characters
    const std::string values[] = {
        "",
        "host:",
        "host:0",
        "host:65536",
        "host:99999999",
        "host:8o",
        "host:80:81",
        ":80",
        "http://host",
        "host/path",
        "host?x=1",
        "host#x",
        "user@host",
        "ho st",
        "host\n",
        "h\xC3\xB6st",
        "-host.example",
        "host-.example",
        "a..b",
        ".host",
        "host.",
        longLabel + ".example",
        longHost,
        "[::1]:80",
    };
    for (const auto& value : values) {
        ScopedSetting service("FROSTO_SERVICE_HOST", value.c_str());
        std::string error;
        // EXPECT rather than ASSERT lets the loop go on and report each value that was wrongly
        // accepted.
        EXPECT_FALSE(loadSettings(error)) << '"' << value << '"';
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the variable's name.
        EXPECT_EQ(error.rfind("FROSTO_SERVICE_HOST ", 0), 0u) << error;
        // Matters for the value "host\n": the message has to stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    ScopedSetting sponsor("FROSTO_SPONSOR_HOST", "evil.example/phish");
    std::string error;
    EXPECT_FALSE(loadSettings(error));
    EXPECT_EQ(error.rfind("FROSTO_SPONSOR_HOST ", 0), 0u) << error;
}

TEST_F(SettingsTest, AMalformedValueLeavesTheSettingsAsTheyWere) {
    {
        ScopedSetting service("FROSTO_SERVICE_HOST", "good.example:81");
        ASSERT_TRUE(onlinetest::reloadSettings());
    }
    // The new host is valid and only the key is bad. A loader that stored the host before checking
    // the key would leave other.example on port 80 here instead of good.example on 81.
    ScopedSetting service("FROSTO_SERVICE_HOST", "other.example");
    ScopedSetting key("FROSTO_SCRAMBLE_KEY", "not a key");
    std::string error;
    EXPECT_FALSE(loadSettings(error));
    EXPECT_STREQ(settings().serviceHost, "good.example");
    EXPECT_EQ(settings().servicePort, 81);
}

// Spaces may stand before, between and after the digits, but the digits must number exactly
// sixteen, two for each of the eight key bytes. The "0x" case has sixteen characters besides its
// spaces, so it must fail on the x and not on the count.
TEST_F(SettingsTest, ReadsTheScrambleKeyAsSixteenHexDigits) {
    struct Case {
        const char* value;
        const char* key;  // nullptr: refused
    } const cases[] = {
        {"4672 6f73 746f 3938", "Frosto98"},
        {"46726F73746F3938", "Frosto98"},
        {"  46 72 6f 73 74 6f 39 38  ", "Frosto98"},
        {"0001020304050607", "\x00\x01\x02\x03\x04\x05\x06\x07"},
        {"", nullptr},
        {"4672 6f73 746f 39", nullptr},
        {"4672 6f73 746f 3938 00", nullptr},
        {"4672\t6f73 746f 3938", nullptr},
        {"4672-6f73-746f-3938", nullptr},
        {"0x4672 6f73 746f 39", nullptr},
        {"g672 6f73 746f 3938", nullptr},
        {"0123456789abcdef0", nullptr},
    };
    for (const auto& c : cases) {
        ScopedSetting key("FROSTO_SCRAMBLE_KEY", c.value);
        std::string error;
        const bool loaded = loadSettings(error);
        if (c.key) {
            ASSERT_TRUE(loaded) << c.value << ": " << error;
            // The explicit size is needed for the key that starts with a zero byte, which would
            // otherwise become an empty string.
            EXPECT_EQ(keyText(settings()), std::string(c.key, ScrambleKeySize)) << c.value;
        } else {
            EXPECT_FALSE(loaded) << c.value;
            EXPECT_EQ(error.rfind("FROSTO_SCRAMBLE_KEY ", 0), 0u) << error;
        }
    }
}

TEST_F(SettingsTest, TheMessageNeverRepeatsTheValue) {
    // A nearly right key is nearly the real key: it stays off the screen and the logs.
    ScopedSetting key("FROSTO_SCRAMBLE_KEY", "0123456789abcdef0");
    std::string error;
    ASSERT_FALSE(loadSettings(error));
    EXPECT_EQ(error.find("0123456789abcdef"), std::string::npos) << error;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/client_fields.h"
#include "platform/headless/headless.h"
#include "tests/online_test_support.h"

namespace {

// The build's default key, "Frosto98", is in force at the start of every test.
class ClientFieldsTest : public ::testing::Test {};

std::string scrambled(const std::string& source, std::size_t capacity = 64) {
    std::string out(capacity, '#');
    scrambleField(source.c_str(), out.data(), capacity);
    return out.substr(0, std::strlen(out.c_str()));
}

TEST_F(ClientFieldsTest, ScramblesEachByteWithTheKeyAsTwoUpperCaseHexDigits) {
    // "Frosto98" is 46 72 6F 73 74 6F 39 38.
    EXPECT_EQ(scrambled("abc"), "27100C");     // 61^46, 62^72, 63^6F
    EXPECT_EQ(scrambled("F"), "00");           // a leading zero, not "0"
    EXPECT_EQ(scrambled("\xE4"), "A2");        // E4^46: an ä is combined as 228, not as -28
    EXPECT_EQ(scrambled("\xFF\x80"), "B9F2");  // FF^46, 80^72
    EXPECT_EQ(scrambled("AAAAAAAAA"),
              "07332E32352E7879"
              "07");  // the ninth byte meets the key's first again
    EXPECT_EQ(scrambled(""), "");
}

TEST_F(ClientFieldsTest, ScramblesInPlaceAsIntoAnotherBuffer) {
    const std::string source = "spelare@example.se";
    char buffer[64];
    std::strcpy(buffer, source.c_str());
    scrambleField(buffer, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), scrambled(source));
    EXPECT_EQ(onlinetest::unscramble(buffer), source);
}

TEST_F(ClientFieldsTest, WritesOnlyWholeBytesThatFit) {
    EXPECT_EQ(scrambled("abc", 6), "2710");  // room for two pairs and the terminator
    EXPECT_EQ(scrambled("abc", 1), "");
}

TEST_F(ClientFieldsTest, UsesTheKeyFromTheSetting) {
    onlinetest::ScopedSetting key("FROSTO_SCRAMBLE_KEY", "0000 0000 0000 00FF");
    ASSERT_TRUE(onlinetest::reloadSettings());
    EXPECT_EQ(scrambled("abcdefgh"), "6162636465666797");  // only the eighth byte changes
}

TEST_F(ClientFieldsTest, DescribesTheProcessorByItsTypeNumber) {
    struct Case {
        int type;
        const char* description;
    } const cases[] = {
        {386, "CPU INTEL 386"},   {486, "CPU INTEL 486"},     {586, "CPU INTEL PENTIUM"},
        {4000, "CPU MIPS R4000"}, {21064, "CPU ALPHA 21064"}, {8664, "CPU UNKNOWN"},
        {587, "CPU UNKNOWN"},     {0, "CPU UNKNOWN"},         {-586, "CPU UNKNOWN"},
    };
    for (const auto& c : cases) {
        headless::setProcessorType(c.type);
        char buffer[16384];
        describeProcessor(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.description) << c.type;
    }
}

TEST_F(ClientFieldsTest, FingerprintsEveryByteOfTheExecutable) {
    struct Case {
        std::string bytes;
        std::uint32_t fingerprint;
    } const cases[] = {
        {"foobar", 0xbf9cf968u},
        {std::string("Frosto\xE4\x00\xFF", 9), 0x71c3c397u},  // high bytes and a zero byte count too
        {"", 2166136261u},
    };
    for (const auto& c : cases) {
        const onlinetest::TemporaryFile executable("frosto-fingerprint", c.bytes);
        headless::setExecutablePath(executable.path());
        EXPECT_EQ(fingerprintExecutable(), c.fingerprint);
        EXPECT_EQ(executableByteCount, c.bytes.size());
    }
}

TEST_F(ClientFieldsTest, AnExecutableThatCannotBeReadGivesZeroAndAZeroCount) {
    const onlinetest::TemporaryFile executable("frosto-fingerprint", "foobar");
    headless::setExecutablePath(executable.path());
    fingerprintExecutable();
    ASSERT_EQ(executableByteCount, 6u);
    headless::setExecutablePath("/nonexistent/frosto");
    EXPECT_EQ(fingerprintExecutable(), 0u);
    EXPECT_EQ(executableByteCount, 0u);
}

TEST_F(ClientFieldsTest, SpeedProbeRunsThreeToFourSecondsOfTheCalendarClock) {
    struct Case {
        std::int64_t epoch;
        std::uint32_t start;
        std::uint32_t readStep;
    } const cases[] = {
        {0, 0, 1}, {0, 999, 1}, {1700000000, 500, 1}, {0, 123456, 10}, {5, 0, 7},
    };
    for (const auto& c : cases) {
        headless::setCalendarEpoch(c.epoch);
        headless::setClock(c.start);
        headless::setReadStep(c.readStep);
        const std::int32_t count = measureSpeed();
        const std::uint32_t took = headless::clock() - c.start;
        EXPECT_GE(took, 3000u) << c.start;
        EXPECT_LE(took, 4000u + 2 * c.readStep) << c.start;  // the last reading and the one after it
        // The count is the readings in the two seconds after the change of second.
        const auto expected = static_cast<std::int32_t>(2000 / c.readStep);
        EXPECT_NEAR(count, expected, 3) << c.start << " step " << c.readStep;
    }
}

}  // namespace

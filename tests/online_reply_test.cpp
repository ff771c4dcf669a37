/*
 * Checks how the text of a reply becomes a status, a versionGameId and a message. Most checks go
 * through parse, which runs parseReply on a fresh record and copies out the fields it left; the
 * last test calls leadingInteger directly. The tables pair a reply with its expected outcome, and
 * the text is streamed into each failure so the case can be found.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "online/score_reply.h"

namespace {

struct ParsedReply {
    std::int32_t status;
    std::int32_t versionGameId;
    std::string message;
    bool answered;
};

// The text is taken by value, so data() gives a writable, zero-terminated buffer of this call's
// own and the literals in the tables stay untouched.
ParsedReply parse(std::string text) {
    ScoreRecord record;
    // A numeric reply without a second number sets this to 0, while a foreign reply leaves 77, so
    // the two outcomes can be told apart.
    record.versionGameId = 77;
    parseReply(text.data(), record);
    return {record.status, record.versionGameId, record.message, record.answered};
}

TEST(OnlineReplyTest, ReadsTheStatusAndTheNumberAfterTheFirstLineFeed) {
    struct Case {
        const char* reply;
        std::int32_t status;
        std::int32_t versionGameId;
        const char* message;
    } const cases[] = {
        {"0", 0, 0, "0"},
        {"2\r\n5\r\n", 2, 5, "2\r\n5"},
        {"0\n8", 0, 8, "0\n8"},
        {"1\r\n", 1, 0, "1"},  // the line end is trimmed away, so there is no second number
        {"  \t3 ", 3, 0, "3"},
        {"-1", -1, 0, "-1"},
        {"+12", 12, 0, "+12"},
        {"-7 points\nx9", -7, 0, "-7 points\nx9"},
        {"4\n  +6", 4, 6, "4\n  +6"},
        {"3\n-2\n9", 3, -2, "3\n-2\n9"},
        {"99999999999", INT_MAX, 0, "99999999999"},
        {"-99999999999", INT_MIN, 0, "-99999999999"},
        {"2147483647\n-2147483648", INT_MAX, INT_MIN, "2147483647\n-2147483648"},
    };
    // In "3\n-2\n9" the status is 3 and the second number -2; the 9 after the second line feed is
    // ignored.
    for (const auto& c : cases) {
        const ParsedReply parsed = parse(c.reply);
        EXPECT_EQ(parsed.status, c.status) << '"' << c.reply << '"';
        EXPECT_EQ(parsed.versionGameId, c.versionGameId) << '"' << c.reply << '"';
        EXPECT_EQ(parsed.message, c.message) << '"' << c.reply << '"';
        EXPECT_TRUE(parsed.answered) << '"' << c.reply << '"';
    }
}

TEST(OnlineReplyTest, ATextThatDoesNotBeginWithANumberIsNotTheServicesAnswer) {
    // leadingInteger skips a vertical tab, yet "\v7" counts as foreign here: the test for a
    // leading number is stricter than the conversion.
    for (const char* reply : {"<html><body>Server Error</body></html>", "<html>\n<body>2</body>\n</html>", "",
                              "- 5", "+", "\v7", "x0\n8"}) {
        const ParsedReply parsed = parse(reply);
        EXPECT_EQ(parsed.status, StatusForeignReply) << '"' << reply << '"';
        EXPECT_EQ(parsed.versionGameId, 77) << '"' << reply << '"';  // as it was
        EXPECT_FALSE(parsed.answered) << '"' << reply << '"';
    }
    EXPECT_EQ(parse("  <p>Hej</p>\r\n").message, "<p>Hej</p>");
}

TEST(OnlineReplyTest, KeepsAtMost255CharactersOfTheMessage) {
    // The reply is 402 characters long, so what is kept is "2\n" and 253 of the x's.
    const std::string longReply = "2\n" + std::string(400, 'x');
    const ParsedReply parsed = parse(longReply);
    EXPECT_EQ(parsed.status, 2);
    EXPECT_EQ(parsed.message, longReply.substr(0, 255));
}

TEST(OnlineReplyTest, LeadingIntegerReadsAsAtoiWithoutOverflowing) {
    EXPECT_EQ(leadingInteger("\v\f 42abc"), 42);
    EXPECT_EQ(leadingInteger("abc42"), 0);
    EXPECT_EQ(leadingInteger("--1"), 0);
    EXPECT_EQ(leadingInteger("2147483648"), INT_MAX);
    EXPECT_EQ(leadingInteger("-2147483648"), INT_MIN);
    EXPECT_EQ(leadingInteger("-2147483649"), INT_MIN);
    // Leading zeros must not count as overflow, however many there are.
    EXPECT_EQ(leadingInteger("000000000000000000000017"), 17);
}

}  // namespace

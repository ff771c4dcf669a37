// The operator's commands, run as the operator runs them: the service program
// with a command, on the database the service keeps.
#include <gtest/gtest.h>

#include "service/basics/calendar.h"
#include "service/members/member_rules.h"
#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

// Days are counted from 1970-01-01, so multiplying by SecondsPerDay gives midnight UTC of that day
// in seconds.
constexpr std::int64_t StartDay = 20000;  // 2024-10-04

// Google Test builds a new fixture for each test, so both tests start from their own database
// holding just the members and scores of SetUp.
class OperatorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto storage = openStorage(database.address());
        const PasswordHasher hasher(testHashCost());
        // Gives back the new member's id, which later calls pass as the recruiter; a recruiter
        // must therefore be added before the members they recruit. The join time is 100 seconds
        // past midnight of the given day.
        const auto member = [&](const char* email, std::optional<std::int64_t> recruiter, std::int64_t day) {
            return *storage->addMember(email, emailKey(email), hasher.hash("pingvin1"), recruiter,
                                       day * SecondsPerDay + 100);
        };
        const std::int64_t anna = member("anna@example.se", std::nullopt, StartDay - 10);
        const std::int64_t bo = member("bo@example.se", anna, StartDay);
        member("cilla@example.se", anna, StartDay + 3);
        member("dan@example.se", bo, StartDay + 30);  // after the period: no bonus point
        // Recorded with no word of a verification, which is why the winners below are printed as
        // unverified.
        const auto score = [&](std::int64_t who, std::int32_t points, std::int64_t day, std::int64_t second) {
            storage->recordScore(
                {who, {points, 60000 + points, 1, "CPU UNKNOWN", 1, 1}, day * SecondsPerDay + second});
        };
        score(anna, 500, StartDay, 10);
        score(bo, 500, StartDay, 20);  // as many points, but later
        score(bo, 900, StartDay + 1, 10);
        // StartDay + 8 is 2024-10-12, inside the second week, which runs from StartDay + 7 to
        // StartDay + 13.
        score(anna, 700, StartDay + 8, 10);
    }

    // The arguments are taken by value, so the program's path can be put first without touching
    // the caller's list. The start day and the single period reach the program through its
    // environment and must agree with the days used in SetUp.
    std::string command(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), FROSTO_SERVICE_EXECUTABLE);
        return support::runAndCapture(
            arguments,
            support::environmentWith({{"FROSTO_SERVICE_DATABASE", database.address()},
                                      {"FROSTO_COMPETITION_START", dayText(StartDay)},
                                      {"FROSTO_COMPETITION_PERIODS", "1"}}),
            30s);
    }

    SqliteDatabase database;
};

TEST_F(OperatorCommandsTest, TheWinnersOfADayAWeekAndTheBonus) {
    // Anna and Bo both have 500 points this day; Anna's came at second 10 and Bo's at second 20,
    // so the earlier one wins.
    EXPECT_EQ(command({"winners", "day", "1"}),
              "2024-10-04 to 2024-10-04 (UTC)\n1. anna@example.se 500 points (unverified)\n");
    // Days are numbered from 1, so day 2 is StartDay + 1.
    EXPECT_EQ(command({"winners", "day", "2"}),
              "2024-10-05 to 2024-10-05 (UTC)\n1. bo@example.se 900 points (unverified)\n");
    EXPECT_EQ(command({"winners", "day", "3"}), "2024-10-06 to 2024-10-06 (UTC)\nno entries\n");
    EXPECT_EQ(command({"winners", "week", "2"}),
              "2024-10-11 to 2024-10-17 (UTC)\n1. anna@example.se 700 points (unverified)\n");
    // Bo and Cilla count for Anna. Bo's only recruit, Dan, joined on StartDay + 30 and gives him
    // no line.
    EXPECT_EQ(command({"winners", "bonus"}), "1. anna@example.se 2 recruits\n");
}

TEST_F(OperatorCommandsTest, DaysAndWeeksOutsideTheCompetitionsAreRefused) {
    // Past the end, below the first, and not a number at all: each gets the same answer.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"winners", "day", "15"},
                                                                       {"winners", "day", "0"},
                                                                       {"winners", "week", "5"},
                                                                       {"winners", "week", "x"}}) {
        EXPECT_NE(command(arguments).find("there is no such"), std::string::npos) << arguments[2];
    }
    EXPECT_NE(command({"winners"}).find("usage:"), std::string::npos);
}

}  // namespace

}  // namespace service

// The boards' version as a page sees it: asked of the database at most once a
// while, at once after this process moved it, never kept from a question that a
// move overtook or that failed.
#include "service/storage/shared_version.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace service {

namespace {

using namespace std::chrono_literals;

struct SharedVersionTest : ::testing::Test {
    std::int64_t database = 7;  // the number as every process's database has it
    int questions = 0;
    std::function<void()> whileAsked = [] {};
    SharedVersion version{1s, [this] {
                              ++questions;
                              const std::int64_t read = database;
                              whileAsked();
                              return read;
                          }};
    const SharedVersion::Clock::time_point start{};
};

TEST_F(SharedVersionTest, AnotherProcessesMoveIsSeenOnceTheIntervalHasPassedAndNoSooner) {
    EXPECT_EQ(version.current(start), 7);
    database = 8;  // moved through another process
    EXPECT_EQ(version.current(start + 10ms), 7);
    EXPECT_EQ(version.current(start + 999ms), 7);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(version.current(start + 1s), 8);
    EXPECT_EQ(version.current(start + 1500ms), 8);
    EXPECT_EQ(questions, 2);
}

TEST_F(SharedVersionTest, AMoveOfThisProcessIsSeenAtOnce) {
    EXPECT_EQ(version.current(start), 7);
    database = 8;
    version.moved();
    EXPECT_EQ(version.current(start + 1ms), 8);
    EXPECT_EQ(version.current(start + 2ms), 8);
    EXPECT_EQ(questions, 2);
}

TEST_F(SharedVersionTest, AnAnswerThatAMoveOvertookIsNotKept) {
    // The question reads the old number just before this process commits its move.
    whileAsked = [this] {
        if (questions > 1) return;
        version.moved();
        database = 8;
    };
    EXPECT_EQ(version.current(start), 7);
    EXPECT_EQ(version.current(start + 1ms), 8);
    EXPECT_EQ(questions, 2);
}

TEST_F(SharedVersionTest, AFailedQuestionIsAskedAgainByTheNextPage) {
    whileAsked = [] { throw std::runtime_error("the database does not answer"); };
    EXPECT_THROW(version.current(start), std::runtime_error);
    whileAsked = [] {};
    EXPECT_EQ(version.current(start + 1ms), 7);
    EXPECT_EQ(version.current(start + 2ms), 7);
    EXPECT_EQ(questions, 2);
}

}  // namespace

}  // namespace service

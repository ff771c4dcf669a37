// The flood guards' buckets kept in the database, which every process on it shares:
// each refills over the minute up to its allowance.
#include <gtest/gtest.h>

#include "service/storage/storage.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

constexpr std::int64_t Start = 1'000'000'000;

class SharedBucketsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(database->ready()); }

    const std::unique_ptr<TestDatabase> database = makeDatabase(GetParam());
};

TEST_P(SharedBucketsTest, AFormTakesOneTokenAndARefusedOneLeavesTheBucketAsItWas) {
    const auto storage = openStorage(database->address());
    struct Step {
        std::int64_t atMs;
        bool taken;
    };
    // An allowance of 3 a minute: a token comes back every 20 s, never more than 3 in all.
    for (const Step step : {Step{0, true},
                            {0, true},
                            {0, true},
                            {1000, false},
                            {19'000, false},
                            {21'000, true},
                            {22'000, false},
                            {3'600'000, true},
                            {3'600'000, true},
                            {3'600'000, true},
                            {3'600'000, false}})
        EXPECT_EQ(storage->takeFormToken("10.0.0.1", 3, Start + step.atMs), step.taken) << step.atMs;
    EXPECT_TRUE(storage->takeFormToken("10.0.0.2", 3, Start + 3'600'000)) << "each client has its own";
}

TEST_P(SharedBucketsTest, PagesTakeWhatWasServedEvenBelowNothingAndTellWhatIsLeft) {
    const auto storage = openStorage(database->address());
    struct Step {
        std::int64_t atMs;
        unsigned taken;
        double left;
    };
    // An allowance of 60 a minute, one back a second.
    for (const Step step :
         {Step{0, 10, 50}, {0, 55, -5}, {2000, 0, -3}, {10'000, 1, 4}, {600'000, 0, 60}, {600'000, 70, -10}})
        EXPECT_DOUBLE_EQ(storage->takeReadTokens("10.0.0.1", 60, step.taken, Start + step.atMs), step.left)
            << step.atMs;
    // The forms' buckets are counted apart.
    EXPECT_TRUE(storage->takeFormToken("10.0.0.1", 1, Start + 600'000));
}

INSTANTIATE_TEST_SUITE_P(Databases, SharedBucketsTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace service

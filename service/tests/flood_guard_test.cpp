#include "service/flood_guard.h"

#include <gtest/gtest.h>

namespace service {

namespace {

using namespace std::chrono_literals;

TEST(FloodGuardTest, EachClientHasItsOwnAllowanceThatRefillsOverTheMinute) {
    FloodGuard guard(3);
    const auto start = FloodGuard::Clock::time_point() + 1h;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(guard.allow("10.0.0.1", start)) << i;
    EXPECT_FALSE(guard.allow("10.0.0.1", start + 1s));
    EXPECT_TRUE(guard.allow("10.0.0.2", start + 1s));
    EXPECT_FALSE(guard.allow("10.0.0.1", start + 19s));
    EXPECT_TRUE(guard.allow("10.0.0.1", start + 21s));  // a third of a minute gives one form back
    EXPECT_FALSE(guard.allow("10.0.0.1", start + 22s));
    // A long pause gives the whole allowance back, and no more.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(guard.allow("10.0.0.1", start + 1h)) << i;
    EXPECT_FALSE(guard.allow("10.0.0.1", start + 1h));
}

TEST(FloodGuardTest, GuardsThatShareACountGiveAClientItsAllowanceInAllNotEach) {
    double left = 20;  // the shared allowance, which does not refill within the test's instant
    const auto share = [&left](const std::string&, unsigned taken) { return left -= taken; };
    FloodGuard first(20, share);
    FloodGuard second(20, share);
    const auto now = FloodGuard::Clock::time_point() + 1h;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(first.allow("10.0.0.1", now)) << i;
    // The first has told all but the last of its ten: a tenth of the allowance waits at most.
    EXPECT_EQ(left, 11);
    int served = 0;
    while (second.allow("10.0.0.1", now)) ++served;
    EXPECT_EQ(served, 11);
    // The first learns of the second's pages when it next tells, and serves no more.
    EXPECT_TRUE(first.allow("10.0.0.1", now + 1s));
    EXPECT_FALSE(first.allow("10.0.0.1", now + 1s));
    // Another client has its own.
    EXPECT_TRUE(second.allow("10.0.0.2", now));
}

}  // namespace

}  // namespace service

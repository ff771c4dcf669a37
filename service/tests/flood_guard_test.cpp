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

}  // namespace

}  // namespace service

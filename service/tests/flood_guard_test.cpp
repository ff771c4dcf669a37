#include "service/http/flood_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

TEST(FloodGuardTest, WhatWaitsIsToldWithoutTheClientsNextRequestAndKeptWhenTheDatabaseIsAway) {
    double left = 100;
    bool away = false;
    const auto share = [&](const std::string&, unsigned taken) {
        if (away) throw std::runtime_error("the database does not answer");
        return left -= taken;
    };
    FloodGuard guard(100, share);
    const auto now = FloodGuard::Clock::time_point() + 1h;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(guard.allow("10.0.0.1", now)) << i;
    EXPECT_EQ(left, 99);  // the first is told at once, the other four wait
    guard.tellWaiting(false, now + 500ms);
    EXPECT_EQ(left, 99);  // told less than a second ago
    away = true;
    EXPECT_THROW(guard.tellWaiting(false, now + 1s), std::runtime_error);
    away = false;
    guard.tellWaiting(false, now + 2s);
    EXPECT_EQ(left, 95);  // the client idles, and the four are told all the same
    guard.tellWaiting(false, now + 3s);
    EXPECT_EQ(left, 95);  // and once only
    // As the process stops, everything waiting is told however recently the client was.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(guard.allow("10.0.0.2", now + 3s)) << i;
    EXPECT_TRUE(guard.allow("10.0.0.1", now + 3s));
    EXPECT_EQ(left, 93);
    guard.tellWaiting(true, now + 3s);
    EXPECT_EQ(left, 91);
}

}  // namespace

}  // namespace service

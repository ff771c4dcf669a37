// What holds back a guesser of passwords: the passwords tried for each address (a
// member's or not) in the last while, the client addresses each member logged in
// from, and when a member was last told that someone guesses.
#pragma once

#include <cstdint>
#include <string_view>

namespace service {

class SqlPool;

class LoginRecords {
public:
    explicit LoginRecords(SqlPool& pool) : pool_(pool) {}

    // Counts a password tried for `emailKey` at `now`: the attempt's number, rising.
    std::int64_t addLoginAttempt(std::string_view emailKey, std::int64_t now);
    // The attempts counted for `emailKey` from `since` on, up to attempt `upTo`.
    std::int64_t loginAttempts(std::string_view emailKey, std::int64_t since, std::int64_t upTo);
    void forgetLoginAttempt(std::int64_t attempt);
    // Forgets the attempts of every address before `before`.
    void forgetLoginAttemptsBefore(std::int64_t before);

    // Remembers the member's login from `client` at `now`, and forgets every login before `before`.
    void rememberLoginAddress(std::int64_t memberId, std::string_view client, std::int64_t now,
                              std::int64_t before);
    // Whether the member logged in from `client` from `since` on.
    bool isLoginAddress(std::int64_t memberId, std::string_view client, std::int64_t since);

    // True for the one caller, over every process, that marks the member told at `now`
    // when it was not told from `since` on.
    bool markGuessingTold(std::int64_t memberId, std::int64_t now, std::int64_t since);

private:
    SqlPool& pool_;
};

}  // namespace service

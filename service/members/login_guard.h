// Holds back whoever guesses a member's password, from however many machines: after
// a few passwords tried for one address within an hour, the next wait untried, except
// from addresses the member logged in from before, so that a guesser cannot lock the
// member out. The member is told once by mail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/basics/calendar.h"
#include "service/storage/login_records.h"
#include "service/storage/member_store.h"

namespace service {

class Mailer;

// Wrong passwords for one address within GuessingWindowSeconds before the rest wait.
constexpr std::int64_t GuessesAllowed = 5;
constexpr std::int64_t GuessingWindowSeconds = 3600;
// An address the member logged in from within this long gets through a hold.
constexpr std::int64_t LoginAddressSeconds = 180 * SecondsPerDay;

enum class LoginOutcome { Fits, Wrong, Held };

class LoginGuard {
public:
    // With no mailer, no member is told.
    LoginGuard(LoginRecords& records, Mailer* mailer) : records_(records), mailer_(mailer) {}

    // Tries a password for `emailKey` (the address of `member`, or of nobody) from
    // `client` by `fits`, unless guessing for the address holds it back.
    LoginOutcome attempt(std::string_view emailKey, const std::optional<Member>& member,
                         const std::string& client, std::int64_t now, const std::function<bool()>& fits);

private:
    void tellMember(const Member& member);

    LoginRecords& records_;
    Mailer* mailer_;
};

}  // namespace service

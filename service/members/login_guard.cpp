#include "service/members/login_guard.h"

#include "service/mail/mailer.h"

namespace service {

LoginOutcome LoginGuard::attempt(std::string_view emailKey, const std::optional<Member>& member,
                                 const std::string& client, std::int64_t now,
                                 const std::function<bool()>& fits) {
    const std::int64_t since = now - GuessingWindowSeconds;
    // From an address of the member's own, nothing is held back: only a wrong password counts.
    const bool knownAddress =
        member && records_.isLoginAddress(member->id, client, now - LoginAddressSeconds);
    // Elsewhere each attempt is counted before the password is tried, so that guesses sent
    // side by side cannot all be tried before any is counted.
    std::optional<std::int64_t> attempt;
    if (!knownAddress) {
        attempt = records_.addLoginAttempt(emailKey, now);
        if (records_.loginAttempts(emailKey, since, *attempt) > GuessesAllowed) {
            records_.forgetLoginAttempt(*attempt);
            if (member && records_.markGuessingTold(member->id, now, since)) tellMember(*member);
            return LoginOutcome::Held;
        }
    }
    if (!fits()) {
        if (!attempt) records_.addLoginAttempt(emailKey, now);
        records_.forgetLoginAttemptsBefore(since);
        return LoginOutcome::Wrong;
    }
    if (attempt) records_.forgetLoginAttempt(*attempt);
    if (member) records_.rememberLoginAddress(member->id, client, now, now - LoginAddressSeconds);
    return LoginOutcome::Fits;
}

void LoginGuard::tellMember(const Member& member) {
    if (!mailer_) return;
    // No link in it: a mail about a password that leads somewhere is what a guesser would send.
    mailer_->send(member.email, "Någon prövar lösenord för din adress hos Frosto",
                  "Hej!\r\n\r\nNågon har just prövat fel lösenord för din adress flera gånger. Därför "
                  "väntar inloggningar med din adress en stund, upp till en timme, utom från de datorer "
                  "och nät som du loggat in från förut: där spelar och registrerar du som vanligt.\r\n\r\n"
                  "Var det inte du, byt gärna till ett lösenord som är svårt att gissa på sidan Mitt "
                  "medlemskap när du loggat in.\r\n");
}

}  // namespace service

/*
 * Turns one score form into the reply for the game. The form goes through a chain of checks, any
 * of which can end it: reading, finding the member, the password, the plausibility of the numbers,
 * the competition's dates, and the replay with its seed ticket. What passes goes to storage, whose
 * registration settles games sent twice. Once the member is logged in, a form refused for a reason
 * is kept as a suspect one, while the game is told just that nothing was recorded.
 */
#include "service/scores/score_desk.h"

#include <algorithm>

#include "protocol/form_text.h"
#include "protocol/score_protocol.h"
#include "service/basics/windows_1252.h"
#include "service/members/member_rules.h"
#include "service/scores/score_form_reader.h"

namespace service {

namespace {

ScoreReply reply(std::int32_t status, bool oldBuild = false, int httpStatus = 200) {
    std::string body = std::to_string(status);
    if (oldBuild) body += "\r\n" + std::to_string(GameId);
    return {httpStatus, body};
}

bool isReleased(const GameReport& report, const std::vector<ReleasedBuild>& builds) {
    return std::find(builds.begin(), builds.end(), ReleasedBuild{report.fingerprint, report.byteCount}) !=
           builds.end();
}

// The list must run from oldest to newest, as its last entry is taken for the latest build. With
// an empty list any build passes for the latest, so no game is told that it is old.
bool isLatest(const GameReport& report, const std::vector<ReleasedBuild>& builds) {
    return builds.empty() || builds.back() == ReleasedBuild{report.fingerprint, report.byteCount};
}

}  // namespace

// The first reason found is the one given. The negative score has to be tested first: -5 divides
// evenly by five and lies under the points limit, so the later score tests would let it through.
std::string suspicion(const GameReport& report, std::string_view disagreement,
                      const std::vector<ReleasedBuild>& releasedBuilds) {
    if (report.score < 0) return "tampered: the game saw its counters changed";
    if (!disagreement.empty()) return "inconsistent: " + std::string(disagreement);
    if (report.elapsedMs < 0) return "implausible: negative playing time";
    // Every point in the game comes in fives.
    if (report.score % 5 != 0) return "implausible: not a score the game gives";
    // The constants are 64-bit, so the product cannot overflow for a time that fits 32 bits. One
    // minute, 60000 ms, allows 1000 + 200 * 60000 / 1000 = 13000 points; 13005 is refused.
    if (report.score > PointsAllowance + MaxPointsPerSecond * report.elapsedMs / 1000)
        return "implausible: more points than the playing time allows";
    if (!releasedBuilds.empty() && !isReleased(report, releasedBuilds)) return "unknown build";
    return "";
}

ScoreDesk::ScoreDesk(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
                     const Competition& competition, ReplayVerifier& verifier, Mailer* mailer)
    : storage_(storage),
      hasher_(hasher),
      settings_(settings),
      competition_(competition),
      verifier_(verifier),
      logins_(storage, mailer),
      dealer_(storage.lastingValue("seed_key", SeedDealer::newKey())) {}

ScoreReply ScoreDesk::receive(std::string_view body, const std::string& client, std::int64_t now) {
    std::string problem;
    const auto form = readScoreForm(body, settings_.scrambleKey, problem);
    if (!form) return reply(StatusNotUnderstood, false, 400);

    // Only plain addresses are members; anything else is nobody, and never reaches the database.
    // The game sends what the player typed in Windows-1252, the pages keep it in UTF-8: a
    // member who joined as anna@åäö.se is found when the game sends the same letters.
    const std::string email = utf8FromWindows1252(form->email).value_or("");
    const std::string key = emailKey(email);
    const auto member = isPlainEmail(email) ? storage_.findMember(key) : std::nullopt;
    if (!member) return reply(StatusUnknownMember);
    // The password check goes in as a function, so that the login guard can hold an attempt
    // without paying for the hash.
    const LoginOutcome login = logins_.attempt(
        key, member, client, now, [&] { return hasher_.verify(form->password, member->passwordHash); });
    if (login == LoginOutcome::Held) return reply(StatusTryLater, false, 429);
    if (login == LoginOutcome::Wrong) return reply(StatusWrongPassword);

    const bool oldBuild = !isLatest(form->report, settings_.releasedBuilds);
    ScoreReplay replay;
    if (form->replayFile) replay.file = encodeFormBytes(*form->replayFile);
    // Uses replay.file by reference, so the file must be encoded before the first call for the
    // suspect form to carry its replay.
    const auto keepBack = [&](const std::string& reason) {
        storage_.keepSuspectForm({member->id, member->email, reason, form->report, client, now, replay.file});
        return reply(StatusNotRecorded, oldBuild);
    };
    const std::string reason = suspicion(form->report, form->disagreement, settings_.releasedBuilds);
    if (!reason.empty()) return keepBack(reason);
    // Neither case is a suspicion, so the form is answered without being kept.
    if (form->report.score == 0 || !competition_.running(now)) return reply(StatusNotRecorded, oldBuild);
    std::int64_t countsAt = now;
    if (form->replayFile) {
        // The service's own run of the game decides, not the form.
        const ReplayVerdict verdict =
            verifier_.verify(*form->replayFile, form->report.score, form->report.elapsedMs);
        if (!verdict.verified) return keepBack("replay: " + verdict.reason);
        if (!verdict.ticket.empty()) {
            const std::string problem = dealer_.problem(verdict.ticket, now, countsAt);
            if (!problem.empty()) return keepBack("ticket: " + problem);
            // A dealt game counts on the day it was dealt.
            if (!competition_.running(countsAt)) return reply(StatusNotRecorded, oldBuild);
        } else if (!settings_.ownSeedScores) {
            return keepBack("own seed: the game was not played on a seed the service dealt");
        }
        // Filled in once the verdict and any ticket have passed; a form without a replay is
        // registered with these at their defaults.
        replay.verified = true;
        replay.key = verdict.key;
        replay.level = verdict.level;
        replay.ticket = verdict.ticket;
    } else if (!settings_.unverifiedScores) {
        return keepBack("unverified: the form has no replay");
    }
    const GameRegistration registration =
        storage_.registerGame({member->id, form->report, countsAt}, replay, now);
    switch (registration.outcome) {
        case GameRegistration::Outcome::Recorded:
            return reply(StatusRecorded, oldBuild);
        case GameRegistration::Outcome::SentAgain:
            // A form first received at 1000 and sent again at 4599 is 3599 seconds late and
            // answered as recorded; from 4600 on it is kept back.
            if (now - registration.earlierReceivedAt < SentAgainSeconds)
                return reply(StatusRecorded, oldBuild);
            return keepBack("sent again: the game is recorded already");
        case GameRegistration::Outcome::Taken:
            break;
    }
    // Taken leads here. A different opening means that the ticket was what clashed; with the same
    // opening, the holder tells a member's own repeat from another member's game.
    if (!registration.sameOpening) return keepBack("ticket: the seed's ticket was used for another game");
    if (registration.holderId == member->id) return keepBack("sent again: the game is recorded already");
    return keepBack("replay: the game of another member");
}

}  // namespace service

// Receives the game's score forms: reads the form, checks the member and the
// password, decides whether the score goes on the leaderboards, and gives the
// reply the game acts on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/members/login_guard.h"
#include "service/members/password_hasher.h"
#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/scores/replay_verifier.h"
#include "service/scores/seed_dealer.h"
#include "service/storage/storage.h"

namespace service {

struct ScoreReply {
    int httpStatus = 200;
    std::string body;  // the status number, then on a second line the current game id when the build is old
};

// The most points a game can have made in its playing time, with room to spare:
// a butterfly is 100 points, a dot 5, and the fastest player gets nowhere near this.
constexpr std::int64_t PointsAllowance = 1000;
constexpr std::int64_t MaxPointsPerSecond = 200;

class ScoreDesk {
public:
    // `mailer` tells a member whose password is being guessed; none, no one is told.
    ScoreDesk(Storage& storage, const PasswordHasher& hasher, const ServiceSettings& settings,
              const Competition& competition, ReplayVerifier& verifier, Mailer* mailer = nullptr);

    ScoreReply receive(std::string_view body, const std::string& client, std::int64_t now);
    // A seed for a game starting now, as its ticket.
    std::string dealTicket(std::int64_t now) const { return dealer_.deal(now); }

private:
    Storage& storage_;
    const PasswordHasher& hasher_;
    const ServiceSettings& settings_;
    const Competition& competition_;
    ReplayVerifier& verifier_;
    LoginGuard logins_;
    SeedDealer dealer_;
};

// A form sent again unchanged this soon after it was first received is the game
// retrying after its reply was lost: answered as recorded, and recorded once.
constexpr std::int64_t SentAgainSeconds = 60 * 60;

// Why a form from a logged-in member stays off the leaderboards, or empty when it may go on.
std::string suspicion(const GameReport& report, std::string_view disagreement,
                      const std::vector<ReleasedBuild>& releasedBuilds);

}  // namespace service

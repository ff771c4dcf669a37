/*
 * Works through stored games in batches, decoding the replay, having the verifier play it and
 * claiming the opening it reports, with the last score id handled kept in storage so that a later
 * run goes on from there.
 */
#include "service/scores/earlier_games.h"

#include <string>

#include "protocol/form_text.h"
#include "world/replay.h"

namespace service {

namespace {

// The last score looked at, so that each is played once, whatever came of it.
constexpr char Progress[] = "earlier_games_claimed_through";
constexpr std::size_t Batch = 50;

}  // namespace

std::size_t claimEarlierGames(Storage& storage, ReplayVerifier& verifier, const std::function<bool()>& goOn) {
    std::size_t claimed = 0;
    std::int64_t through = std::stoll(storage.lastingValue(Progress, "0"));
    for (auto games = storage.unclaimedGames(through, Batch); !games.empty() && goOn();
         games = storage.unclaimedGames(through, Batch)) {
        for (const EarlierGame& game : games) {
            // Asked before each game as well as each batch, so a stop waits for one replay at
            // most.
            if (!goOn()) return claimed;
            std::vector<std::uint8_t> file;
            if (decodeFormBytes(game.replay, MaxReplayFileBytes, file)) {
                const ReplayVerdict verdict = verifier.verify(file, game.score, game.elapsedMs);
                if (verdict.verified) {
                    storage.claimOpening(game.scoreId, verdict.key);
                    ++claimed;
                }
            }
            // Moved on after the claim, so an interruption in between repeats a game rather than
            // skipping it, and moved on for failed replays too, which would otherwise hold up the
            // rest.
            through = game.scoreId;
            storage.setLastingValue(Progress, std::to_string(through));
        }
    }
    return claimed;
}

}  // namespace service

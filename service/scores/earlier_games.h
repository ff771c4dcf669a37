// The games recorded before the service knew a game by its opening: each is played
// again once and its opening claimed, so that no copy of a game already on the
// boards scores. Runs beside the serving, any number of processes at once.
#pragma once

#include <functional>

#include "service/scores/replay_verifier.h"
#include "service/storage/storage.h"

namespace service {

// Claims the openings of the earlier games, a few at a time, until none is left or
// `goOn` says to stop; how many it played and found verified.
std::size_t claimEarlierGames(Storage& storage, ReplayVerifier& verifier, const std::function<bool()>& goOn);

}  // namespace service

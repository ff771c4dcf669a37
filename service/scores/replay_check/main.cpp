// frosto_replay_check: plays the replay file given on standard input under the
// game's own rules and writes one line of what came of it:
//   played ended=0|1 score=N level=N ticks=N spare=N paused=MS checksum=0|1 opening=HEX ticket=TICKET|-
// (checksum 1: the last picture is the one the replay names, or, in a game the
// replay stops during, names none; opening: the game's OpeningKey in hexadecimal,
// the same however the file was packed; ticket: the seed's ticket, - for none), or
//   refused REASON
// when the file is no replay this service can play. The service runs it in a
// process of its own per replay, with bounds on time and memory.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "world/replay.h"
#include "world/replay_player.h"

namespace {

int refuse(const std::string& reason) {
    std::printf("refused %s\n", reason.c_str());
    return 0;
}

}  // namespace

int main() {
    std::vector<std::uint8_t> file(MaxReplayFileBytes + 1);
    const std::size_t size = std::fread(file.data(), 1, file.size(), stdin);
    Replay replay;
    std::string error;
    if (!unpackReplay(file.data(), size, replay, error)) return refuse(error);
    if (replay.rulesVersion != RulesVersion)
        return refuse("the replay was played under rules this service does not know");
    const ReplayOutcome outcome = playReplay(replay);
    if (!outcome.assembled) return refuse("no game could be built to play it on");
    // A game left during play had drawn no end picture when its replay was taken.
    const bool checksumHolds =
        outcome.endChecksum == replay.endChecksum || (!outcome.ended && replay.endChecksum == 0);
    // The ticket holds only "t", digits, dots and hexadecimal digits: the decoder saw to it.
    std::printf(
        "played ended=%d score=%d level=%d ticks=%u spare=%u paused=%u checksum=%d opening=%016llx ticket=%s\n",
        outcome.ended ? 1 : 0, outcome.score, outcome.level, outcome.ticks, outcome.spareTicks,
        outcome.pausedMs, checksumHolds ? 1 : 0, static_cast<unsigned long long>(outcome.opening),
        replay.ticket.empty() ? "-" : replay.ticket.c_str());
    return 0;
}

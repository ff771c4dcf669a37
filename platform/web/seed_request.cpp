// A new game's seed request in the browser: a fetch of the page's own origin
// (where the service that serves the page deals the seeds), started and left to
// run; the game looks for its reply at each tick and never waits for it, which
// the program, one thread suspended only at its waits, could not do otherwise.
#include <string>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {

void startSeedRequest(const char*, std::uint16_t, const char* path) {
    if (path == nullptr || path[0] != '/') return;
    frostoStartSeedRequest(path, static_cast<int>(MaxSeedReplyBytes), static_cast<int>(SeedRequestTimeoutMs));
}

bool takeSeedReply(std::string& reply) {
    char bytes[MaxSeedReplyBytes];
    const int count = frostoTakeSeedReply(bytes, static_cast<int>(sizeof bytes));
    if (count < 0) return false;
    reply.assign(bytes, static_cast<std::size_t>(count));
    return true;
}

}  // namespace platform

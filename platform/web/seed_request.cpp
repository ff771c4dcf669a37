// A new game's seed request in the browser: a fetch of the page's own origin
// (where the service that serves the page deals the seeds), started and left to
// run; the game looks for its reply at each tick and never waits for it, which
// the program, one thread suspended only at its waits, could not do otherwise.
#include <emscripten.h>

#include <string>

#include "platform/platform.h"

// The request's state lives in the page: whether one is out, and the bytes of a
// reply not yet taken (at most `limit` of an HTTP 200 body), dropped at each start.
EM_JS(void, frostoStartSeedRequest, (const char* path, int limit, int timeoutMs), {
    const seed = Module.frostoSeed || (Module.frostoSeed = {out : false, reply : null});
    seed.reply = null;
    if (seed.out) return;
    seed.out = true;
    const address = location.origin + UTF8ToString(path);
    const abort = new AbortController();
    const timer = setTimeout(
        function() { abort.abort(); }, timeoutMs);
    const finish = function(reply) {
        clearTimeout(timer);
        seed.out = false;
        seed.reply = reply;
    };
    const ask = async function() {
        const answer = await fetch(address, {
            method : "GET",
            redirect : "manual",
            credentials : "omit",
            cache : "no-store",
            signal : abort.signal,
        });
        if (answer.status != 200 || !answer.body) return null;
        const reader = answer.body.getReader();
        const kept = new Uint8Array(limit);
        let count = 0;
        while (count < limit) {
            const part = await reader.read();
            if (part.done) break;
            const taken = Math.min(part.value.length, limit - count);
            kept.set(part.value.subarray(0, taken), count);
            count += taken;
        }
        reader.cancel();
        return kept.slice(0, count);
    };
    ask().then(
        finish, function() { finish(null); });
});

// The reply's length, its bytes copied into `into`; -1 when there is none to take.
EM_JS(int, frostoTakeSeedReply, (char* into, int capacity), {
    const seed = Module.frostoSeed;
    if (!seed || !seed.reply) return -1;
    const bytes = seed.reply;
    seed.reply = null;
    const count = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, count), into);
    return count;
});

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

// A new game's seed request on the desktop: one GET on libcurl, beside the HTTP
// module, on a thread of its own, the whole of it bounded by curl's own timeout.
#include <string>

#include "platform/background_reply.h"
#include "platform/http/curl_module.h"
#include "platform/platform.h"

namespace platform {

namespace {

BackgroundReply& seedReply() {
    static BackgroundReply reply;
    return reply;
}

}  // namespace

void startSeedRequest(const char* host, std::uint16_t port, const char* path) {
    if (host == nullptr || path == nullptr) return;
    seedReply().start([host = std::string(host), port, path = std::string(path)](std::string& reply) {
        return curlmodule::get(host.c_str(), port, path.c_str(), SeedRequestTimeoutMs, MaxSeedReplyBytes,
                               reply);
    });
}

bool takeSeedReply(std::string& reply) {
    return seedReply().take(reply);
}

}  // namespace platform

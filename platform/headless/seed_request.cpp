// A new game's seed request on the virtual clock: answered as the test says,
// when the test says, so that a game's start plays the same on every run.
#include <algorithm>

#include "platform/headless/headless_state.h"
#include "platform/http/curl_module.h"

namespace {

using headless::detail::state;

// Out until its answer is due, or until its bound when no answer comes in time.
std::uint32_t outFor(const headless::detail::SeedAnswers& answers) {
    const bool answered = answers.network || answers.reply.has_value();
    return answered ? std::min(answers.delayMs, platform::SeedRequestTimeoutMs)
                    : platform::SeedRequestTimeoutMs;
}

bool answeredInTime(const headless::detail::SeedAnswers& answers) {
    return (answers.network || answers.reply.has_value()) && answers.delayMs < platform::SeedRequestTimeoutMs;
}

bool stillOut() {
    const auto& out = state().outSeedRequest;
    return out && headless::clock() - out->request.at < outFor(out->answers);
}

}  // namespace

namespace platform {

void startSeedRequest(const char* host, std::uint16_t port, const char* path) {
    if (host == nullptr || path == nullptr || stillOut()) return;
    const headless::SeedRequest request{host, port, path, headless::clock()};
    state().seedRequests.push_back(request);
    state().outSeedRequest = headless::detail::OutSeedRequest{request, state().seedAnswers};
}

bool takeSeedReply(std::string& reply) {
    if (!state().outSeedRequest || stillOut()) return false;
    const headless::detail::OutSeedRequest out = std::move(*state().outSeedRequest);
    state().outSeedRequest.reset();
    if (!answeredInTime(out.answers)) return false;
    if (!out.answers.network) {
        reply = out.answers.reply->substr(0, MaxSeedReplyBytes);
        return true;
    }
    return curlmodule::get(out.request.host.c_str(), out.request.port, out.request.path.c_str(),
                           SeedRequestTimeoutMs, MaxSeedReplyBytes, reply);
}

}  // namespace platform

namespace headless {

const std::vector<SeedRequest>& seedRequests() {
    return detail::state().seedRequests;
}

void answerSeedRequests(std::string reply, std::uint32_t delayMs) {
    detail::state().seedAnswers = {false, std::move(reply), delayMs};
}

void sendSeedRequests(std::uint32_t delayMs) {
    detail::state().seedAnswers = {true, std::nullopt, delayMs};
}

}  // namespace headless

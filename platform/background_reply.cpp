#include "platform/background_reply.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace platform {

struct BackgroundReply::Shared {
    std::mutex mutex;
    bool out = false;
    std::optional<std::string> reply;
};

BackgroundReply::BackgroundReply() : shared_(std::make_shared<Shared>()) {}

void BackgroundReply::start(Exchange exchange) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->reply.reset();
        if (shared_->out) return;
        shared_->out = true;
    }
    try {
        // Detached: the program may end while the exchange is still on its way, and
        // nothing waits for it; its own bounds end it soon after.
        std::thread([shared = shared_, exchange = std::move(exchange)] {
            std::string reply;
            const bool answered = exchange(reply);
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->out = false;
            if (answered) shared->reply = std::move(reply);
        }).detach();
    } catch (const std::system_error&) {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->out = false;
    }
}

bool BackgroundReply::take(std::string& reply) {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->reply) return false;
    reply = std::move(*shared_->reply);
    shared_->reply.reset();
    return true;
}

}  // namespace platform

// One exchange at a time on a thread of its own, whose reply the window's thread
// picks up when it looks: the seed request of a new game, which must never hold
// up a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class BackgroundReply {
public:
    // What runs aside: true, with the reply, when the exchange was answered.
    using Exchange = std::function<bool(std::string& reply)>;

    BackgroundReply();

    // Drops a reply not taken, and starts `exchange` on a thread of its own unless
    // one is still out (whose reply then goes to the next take). When no thread
    // can be had, nothing is asked: the exchange never runs on this thread.
    void start(Exchange exchange);

    // True once for each answered exchange, with its reply; never waits.
    bool take(std::string& reply);

private:
    struct Shared;
    // Held by every thread still out as well, so a thread that outlives this
    // object (the program ends during an exchange) writes to nothing freed.
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform

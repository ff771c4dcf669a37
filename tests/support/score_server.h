// A score server of the tests' own: it listens on 127.0.0.1 on a free port, keeps
// every request it receives, and answers each with the scripted reply, or holds
// the connection without a word when told to stay silent.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class ScoreServer {
public:
    ScoreServer();
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // The port it listens on; 0 when it could not listen.
    std::uint16_t port() const { return port_; }

    // The body (and HTTP status, and any further header lines, each ended by
    // "\r\n") of every later reply; "0" with 200 at the start.
    void setReply(std::string body, int httpStatus = 200, std::string extraHeaders = "");
    // Answer each later request only this long after it has arrived.
    void setDelay(int ms);
    // Accept connections and read the request, but never answer or close.
    void setSilent(bool silent);
    // Answer each later request with the headers of a long reply and then one
    // byte of it every `ms` milliseconds, until the client goes (0: answer at once);
    // with `statusLineToo`, from the reply's first byte on. Each such answer has a
    // thread of its own, so a client that holds one open does not hold up the next.
    void setTrickle(int ms, bool statusLineToo = false);

    std::vector<ReceivedRequest> requests() const;
    // Waits up to `timeoutMs` until at least `count` requests have arrived.
    bool waitForRequests(std::size_t count, int timeoutMs) const;

private:
    void serve();
    void answer(int connection);
    void trickle(int connection, int everyMs, bool statusLineToo) const;

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<ReceivedRequest> requests_;
    std::string replyBody_ = "0";
    int replyStatus_ = 200;
    std::string replyHeaders_;
    int delayMs_ = 0;
    bool silent_ = false;
    int trickleMs_ = 0;
    bool trickleStatusLine_ = false;
    std::vector<std::thread> trickles_;  // the serving thread's alone
    std::vector<int> heldConnections_;
};

}  // namespace support

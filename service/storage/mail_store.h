// The mail queue: each mail whole, with its attempts; a worker of any process takes a
// due one for an attempt and marks it sent, or due again later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class SqlPool;

// A mail waiting in the queue to be handed to the relay: the whole message, headers and all.
struct QueuedMail {
    std::int64_t id = 0;  // given by the queue
    std::string recipient;
    std::string message;
    std::int64_t attempts = 0;  // with the one it is taken for
};

// How many mails the queue takes in an hour for one address, and from one client.
struct MailCaps {
    std::int64_t perRecipient = 0;
    std::int64_t perClient = 0;
};

class MailStore {
public:
    explicit MailStore(SqlPool& pool) : pool_(pool) {}

    // Queues a mail; false when the recipient (its address in lower case, `recipientKey`)
    // or the client (when not empty) has had its cap of mails in the hour before `now`.
    bool queueMail(const QueuedMail& mail, std::string_view recipientKey, std::string_view client,
                   const MailCaps& caps, std::int64_t now);
    // The oldest mail due by `now`, taken for one attempt until `claimedUntil`: no other
    // process takes it meanwhile. Nothing when none is due.
    std::optional<QueuedMail> claimMail(std::int64_t now, std::int64_t claimedUntil);
    void mailSent(std::int64_t id, std::int64_t now);
    // The attempt failed: the next at `nextAttemptAt`, or none when `giveUp`.
    void mailFailed(std::int64_t id, std::int64_t nextAttemptAt, bool giveUp);
    std::int64_t mailsWaiting();

private:
    SqlPool& pool_;
};

}  // namespace service

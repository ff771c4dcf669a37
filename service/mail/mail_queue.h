// Mail from a queue in the database: the pages queue a mail (within the caps) and
// are answered at once; a worker hands the due mails to the relay, and tries a
// mail the relay did not take again later, waiting twice as long each time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "service/mail/mailer.h"
#include "service/storage/storage.h"

namespace service {

// Mails an hour to one address, and from one client address.
constexpr MailCaps MailCapsPerHour = {3, 10};
// Attempts on one mail before it is given up.
constexpr std::int64_t MailAttempts = 10;

class MailQueue final : public Mailer {
public:
    // Starts the worker; `retrySeconds` is the wait after the first failed attempt.
    // Mail goes from `from`, with the name `fromName` when it is not empty.
    MailQueue(Storage& storage, const std::string& smtpUrl, std::string from, std::int64_t retrySeconds,
              const std::string& fromName = "");
    // Stops the worker, abandoning an attempt under way (the mail stays due).
    ~MailQueue() override;
    MailQueue(const MailQueue&) = delete;
    MailQueue& operator=(const MailQueue&) = delete;

    bool send(const std::string& to, const std::string& subject, const std::string& text,
              const std::string& client = "") override;

private:
    void work();
    void attempt(const QueuedMail& mail);

    Storage& storage_;
    SmtpRelay relay_;
    std::string from_;
    std::string fromHeader_;
    std::int64_t retrySeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    std::atomic<bool> stopping_ = false;
    std::thread worker_;
};

}  // namespace service

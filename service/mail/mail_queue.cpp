#include "service/mail/mail_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "service/basics/hex.h"
#include "service/members/member_rules.h"

namespace service {

namespace {

// How long an attempt may keep a mail from the other workers: past the relay's own time limits.
constexpr std::int64_t ClaimSeconds = 120;
// The longest wait between two attempts.
constexpr std::int64_t LongestWait = 6 * 3600;
// How often the worker looks for mails queued by other processes and for retries that are due.
constexpr auto LookAgain = std::chrono::seconds(1);

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string messageId(const std::string& from) {
    // Appended piece by piece: GCC 12 at -O3 takes the chain of + for an overlapping copy.
    std::string id = "<";
    id.append(randomHex(16));
    id.append(from, from.find('@'));
    id.push_back('>');
    return id;
}

}  // namespace

MailQueue::MailQueue(Storage& storage, const std::string& smtpUrl, std::string from,
                     std::int64_t retrySeconds, const std::string& fromName)
    : storage_(storage),
      relay_(smtpUrl, from),
      from_(std::move(from)),
      fromHeader_(namedMailbox(fromName, from_)),
      retrySeconds_(retrySeconds) {
    worker_ = std::thread([this] { work(); });
}

MailQueue::~MailQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool MailQueue::send(const std::string& to, const std::string& subject, const std::string& text,
                     const std::string& client) {
    const std::int64_t now = secondsNow();
    // The relay and the recipient's mail host need the domain in A-labels, in RCPT TO and in To.
    const std::string recipient = asciiEmail(to).value_or(to);
    const QueuedMail mail{
        0, recipient, composedMail(fromHeader_, recipient, subject, text, messageId(from_), mailDate(now))};
    if (!storage_.queueMail(mail, emailKey(to), client, MailCapsPerHour, now)) return false;
    {
        const std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_all();
    return true;
}

void MailQueue::attempt(const QueuedMail& mail) {
    if (relay_.relay(mail.recipient, mail.message, stopping_)) {
        storage_.mailSent(mail.id, secondsNow());
        return;
    }
    const std::int64_t wait =
        std::min(LongestWait, retrySeconds_ << std::min<std::int64_t>(mail.attempts - 1, 20));
    // Abandoned by a stop, the mail is due again at once, for whichever process comes next.
    storage_.mailFailed(mail.id, stopping_ ? 0 : secondsNow() + wait,
                        !stopping_ && mail.attempts >= MailAttempts);
}

void MailQueue::work() {
    while (!stopping_) {
        try {
            while (!stopping_) {
                const std::int64_t now = secondsNow();
                const auto mail = storage_.claimMail(now, now + ClaimSeconds);
                if (!mail) break;
                attempt(*mail);
            }
        } catch (const std::exception& problem) {
            std::fprintf(stderr, "frosto_service: the mail queue: %s\n", problem.what());
        }
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, LookAgain, [this] { return stopping_ || nudged_; });
        nudged_ = false;
    }
}

}  // namespace service

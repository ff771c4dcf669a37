// The service's mail: what the pages send through (a queue in the database, see
// mail_queue.h), and the SMTP relay the queue hands each mail to.
#pragma once

#include <atomic>
#include <string>

namespace service {

class Mailer {
public:
    virtual ~Mailer() = default;
    // False when the mail was not taken to be sent: the recipient or the client
    // (the address of whoever made it go, empty for none) has had its cap.
    virtual bool send(const std::string& to, const std::string& subject, const std::string& text,
                      const std::string& client = "") = 0;
};

// A whole mail, with the headers every mail carries (Date, Message-ID).
std::string composedMail(const std::string& from, const std::string& to, const std::string& subject,
                         const std::string& text, const std::string& messageId, const std::string& date);

// An address with its owner's name, as the From header gives it: the name as an encoded word.
std::string namedMailbox(const std::string& name, const std::string& address);

// The Date header's value for a moment, in seconds since 1970.
std::string mailDate(std::int64_t secondsSince1970);

// The relay at an smtp:// or smtps:// address, on libcurl's SMTP.
class SmtpRelay {
public:
    SmtpRelay(std::string url, std::string from);
    // Whether the relay took the mail (the reason it did not goes to standard error);
    // gives up early when `abandon` turns true.
    bool relay(const std::string& to, const std::string& message, const std::atomic<bool>& abandon) const;

private:
    std::string url_;
    std::string from_;
};

}  // namespace service

// Mail from the service through the configured SMTP relay.
#pragma once

#include <memory>
#include <string>

namespace service {

class Mailer {
public:
    virtual ~Mailer() = default;
    // False when the relay did not take the mail (the reason goes to standard error).
    virtual bool send(const std::string& to, const std::string& subject, const std::string& text) = 0;
};

// A mailer on libcurl's SMTP; null when no relay is configured.
std::unique_ptr<Mailer> makeSmtpMailer(const std::string& smtpUrl, const std::string& from);

}  // namespace service

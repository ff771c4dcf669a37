// The service with one member ("Tipsare@Example.se", password "gammalt") and a
// mail relay of the test's own, for the tests of the web pages.
#pragma once

#include <gtest/gtest.h>

#include "online/protocol/score_protocol.h"
#include "service/member_rules.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace servicetest {

class PagesFixture : public ::testing::Test {
protected:
    void startService(std::map<std::string, std::string> settings = {}) {
        const auto storage = openStorage(database.address());
        ASSERT_TRUE(storage->addMember("Tipsare@Example.se", "tipsare@example.se", hasher.hash("gammalt"),
                                       std::nullopt, 0));
        settings["FROSTO_SERVICE_DATABASE"] = database.address();
        settings["FROSTO_SMTP_URL"] = mail.url();
        service = std::make_unique<ServiceProcess>(settings);
        ASSERT_NE(service->port(), 0) << service->log();
    }

    std::string page(const std::string& path) const { return "http://" + service->host() + path; }
    bool isMember(const std::string& email) {
        return openStorage(database.address())->findMember(emailKey(email)).has_value();
    }
    // What the service replies to the game's score form sent with this address and password.
    std::string scoreReply(const std::string& email, const std::string& password) {
        auto client = service->client();
        const auto reply = client.Post(ScoreFormPath, GameFields{.email = email, .password = password}.body(),
                                       "application/x-www-form-urlencoded");
        return reply ? reply->body : "(no reply)";
    }

    SqliteDatabase database;
    PasswordHasher hasher{testHashCost()};
    MailCatcher mail;
    std::unique_ptr<ServiceProcess> service;
};

}  // namespace servicetest

}  // namespace service

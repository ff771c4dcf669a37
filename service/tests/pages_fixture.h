// The service with one member ("Tipsare@Example.se", password "gammalt") and a
// mail relay of the test's own, and a visitor of its pages, for the tests of the web pages.
#pragma once

#include <gtest/gtest.h>

#include <regex>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace servicetest {

// One visitor: keeps the cookies it is given, follows the redirects as a browser does,
// and sends each form with the token of its page.
class Visitor {
public:
    explicit Visitor(const ServiceProcess& service) : client_(service.client()) {}

    httplib::Result get(const std::string& path, const httplib::Headers& extra = {}) {
        address_ = path;
        httplib::Headers sent = headers();
        sent.insert(extra.begin(), extra.end());
        return followed(client_.Get(path.c_str(), sent));
    }
    // Opens the page of the form, then posts it; the answer is the page it leads to, or with
    // `follow` false the answer to the post itself.
    httplib::Result post(const std::string& path, httplib::Params fields, bool follow = true) {
        get(path);
        fields.emplace("formtoken", token_);
        address_ = path;
        auto result = client_.Post(path.c_str(), headers(), fields);
        if (!follow) return result;
        return followed(std::move(result));
    }
    // Where the last page was found: what the browser's address bar would show.
    const std::string& address() const { return address_; }
    // The cookies the visitor holds, by name.
    const std::map<std::string, std::string>& cookies() const { return cookies_; }
    void setCookie(const std::string& name, const std::string& value) { cookies_[name] = value; }

private:
    httplib::Result followed(httplib::Result result) {
        for (int hop = 0; result && hop < 5; ++hop) {
            keep(*result);
            if (result->status / 100 != 3 || !result->has_header("Location")) break;
            address_ = result->get_header_value("Location");
            result = client_.Get(address_.c_str(), headers());
        }
        std::smatch token;
        if (result &&
            std::regex_search(result->body, token, std::regex("name=\"formtoken\" value=\"([0-9a-f]+)\"")))
            token_ = token[1];
        return result;
    }
    void keep(const httplib::Response& response) {
        for (std::size_t i = 0; i < response.get_header_value_count("Set-Cookie"); ++i) {
            const std::string cookie = response.get_header_value("Set-Cookie", i);
            const std::size_t equals = cookie.find('=');
            const std::string value = cookie.substr(equals + 1, cookie.find(';') - equals - 1);
            if (value.empty()) {
                cookies_.erase(cookie.substr(0, equals));
            } else {
                cookies_[cookie.substr(0, equals)] = value;
            }
        }
    }
    httplib::Headers headers() const {
        std::string cookies;
        for (const auto& [name, value] : cookies_)
            cookies += (cookies.empty() ? "" : "; ") + name + "=" + value;
        if (cookies.empty()) return {};
        return {{"Cookie", cookies}};
    }

    httplib::Client client_;
    std::map<std::string, std::string> cookies_;
    std::string token_;
    std::string address_;
};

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

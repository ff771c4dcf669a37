// The service's mail goes through a queue in the database: a relay that never
// answers delays no page, a relay that turns a mail away gets it again later and
// it arrives once, and the caps per address and per client hold.
#include <gtest/gtest.h>

#include "service/tests/pages_fixture.h"

namespace service {

namespace {

using namespace servicetest;

class MailQueueTest : public ::testing::Test {
protected:
    void start(const std::string& fault) {
        relay = std::make_unique<MailCatcher>(fault);
        ASSERT_TRUE(openStorage(database.address())
                        ->addMember("Tipsare@Example.se", "tipsare@example.se", hasher.hash("gammalt"),
                                    std::nullopt, 0));
        service = std::make_unique<ServiceProcess>(
            std::map<std::string, std::string>{{"FROSTO_SERVICE_DATABASE", database.address()},
                                               {"FROSTO_SMTP_URL", relay->url()},
                                               {"FROSTO_SERVICE_URL", "http://frosto.example"},
                                               {"FROSTO_MAIL_RETRY_SECONDS", "1"}});
        ASSERT_NE(service->port(), 0) << service->log();
        visitor = std::make_unique<Visitor>(*service);
    }
    std::string askForReset() {
        const auto page = visitor->post("/getpass.asp", {{"mail", "tipsare@example.se"}});
        return page ? page->body : "(no page)";
    }
    std::string challenge(int firstFriend) {
        httplib::Params fields{{"email", "tipsare@example.se"}, {"password", "gammalt"}};
        for (int i = 0; i < 3; ++i)
            fields.emplace("van" + std::to_string(i + 1),
                           "van" + std::to_string(firstFriend + i) + "@example.se");
        const auto page = visitor->post("/useradm/challenge/", fields);
        return page ? page->body : "(no page)";
    }
    std::int64_t waiting() { return openStorage(database.address())->mailsWaiting(); }
    // Until the queue has handed every mail to the relay.
    void waitForAllTaken() {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (waiting() > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    }

    SqliteDatabase database;
    PasswordHasher hasher{testHashCost()};
    std::unique_ptr<MailCatcher> relay;
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<Visitor> visitor;
};

const char* const OnItsWay = "Om adressen hör till en medlem har vi skickat ett brev";

TEST_F(MailQueueTest, ARelayThatNeverAnswersDelaysNoPage) {
    start("silent");
    for (int i = 0; i < 3; ++i) EXPECT_NE(askForReset().find(OnItsWay), std::string::npos) << i;
    EXPECT_NE(challenge(1).find("Utmaningen är skickad"), std::string::npos);
    EXPECT_EQ(visitor->get("/")->status, 200);
    // Every mail waits in the queue (one of them perhaps held by the attempt under way).
    EXPECT_EQ(waiting(), 6);
}

TEST_F(MailQueueTest, AMailTheRelayTurnsAwayIsTriedAgainAndArrivesOnce) {
    start("busy=2");
    EXPECT_NE(askForReset().find(OnItsWay), std::string::npos);
    const auto arrived = relay->waitForMails(1, 30s);
    ASSERT_EQ(arrived.size(), 1u);
    waitForAllTaken();
    EXPECT_EQ(waiting(), 0);
    const auto mails = relay->mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: Tipsare@Example.se"), std::string::npos) << mails[0];
    EXPECT_TRUE(std::regex_search(mails[0], std::regex("Message-ID: <[0-9a-f]{32}@localhost>"))) << mails[0];
    EXPECT_TRUE(std::regex_search(mails[0], std::regex("Date: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} "
                                                       "\\d\\d:\\d\\d:\\d\\d \\+0000")))
        << mails[0];
}

TEST_F(MailQueueTest, AMailToAnInternationalisedDomainGoesToItsALabels) {
    ASSERT_TRUE(
        openStorage(database.address())
            ->addMember("anna@åäö.se", emailKey("anna@åäö.se"), hasher.hash("gammalt"), std::nullopt, 0));
    start("");
    const auto page = visitor->post("/getpass.asp", {{"mail", "anna@åäö.se"}});
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(OnItsWay), std::string::npos) << page->body;
    const auto mails = relay->waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(relay->recipients(1), "RCPT TO:<anna@xn--4cab6c.se>\n");
    EXPECT_NE(mails[0].find("\nTo: anna@xn--4cab6c.se\n"), std::string::npos) << mails[0];
}

TEST_F(MailQueueTest, TheCapsPerAddressAndPerClientHold) {
    start("");
    // Three mails an hour to one address; the page stays the same past it, so that
    // it tells no one who is a member.
    for (int i = 0; i < 5; ++i) EXPECT_NE(askForReset().find(OnItsWay), std::string::npos) << i;
    relay->waitForMails(3);
    waitForAllTaken();
    EXPECT_EQ(relay->mails().size(), 3u);
    // Ten mails an hour from one client: three so far, six more, then one of three.
    EXPECT_NE(challenge(1).find("Utmaningen är skickad"), std::string::npos);
    EXPECT_NE(challenge(4).find("Utmaningen är skickad"), std::string::npos);
    EXPECT_NE(challenge(7).find("alla utmaningar kunde inte skickas"), std::string::npos);
    relay->waitForMails(10);
    waitForAllTaken();
    EXPECT_EQ(relay->mails().size(), 10u);
}

}  // namespace

}  // namespace service

// A guesser spread over many machines gets a handful of passwords an hour for one
// member, and cannot lock the member out: the member's own addresses still register,
// and the member is told once.
#include <gtest/gtest.h>

#include "service/tests/pages_fixture.h"
#include "service/tests/raw_connection.h"

namespace service {

namespace {

using namespace servicetest;

class PasswordGuessingTest : public PagesFixture {
protected:
    void SetUp() override { startService(); }

    // The game's reply to a score form for the member sent from loopback address `from`.
    std::string replyFrom(const std::string& from, const std::string& password, std::int32_t score = 250) {
        RawConnection connection(service->port(), from.c_str());
        if (!connection.connected()) return "(not connected from " + from + ")";
        const std::string body =
            GameFields{.email = "tipsare@example.se", .password = password, .score = score}.body();
        connection.send(
            "POST /r0002.asp HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::string reply = connection.receiveUntilClosed(10s);
        const std::size_t end = reply.find("\r\n\r\n");
        return end == std::string::npos ? "(no reply)" : reply.substr(end + 4);
    }
};

TEST_F(PasswordGuessingTest, ManyMachinesGetAHandfulAndTheMembersOwnAddressStillRegisters) {
    // The member has played from this address before; its password is of the old, shorter kind.
    EXPECT_EQ(replyFrom("127.0.0.200", "gammalt"), "0");

    // One wrong password from each of 60 addresses: far within each address's own allowance.
    std::vector<std::string> replies;
    for (int i = 1; i <= 60; ++i)
        replies.push_back(replyFrom("127.0.0." + std::to_string(10 + i), "gissning"));
    const std::vector<std::string> handful(5, std::to_string(StatusWrongPassword));
    EXPECT_EQ(std::vector(replies.begin(), replies.begin() + 5), handful);
    EXPECT_EQ(std::vector(replies.begin() + 5, replies.end()),
              std::vector<std::string>(55, std::to_string(StatusTryLater)));

    // Even the right password waits from an address the member never used...
    EXPECT_EQ(replyFrom("127.0.0.100", "gammalt", 260), std::to_string(StatusTryLater));
    // ...but not from the member's own, and a wrong one there is still judged.
    EXPECT_EQ(replyFrom("127.0.0.200", "gissning", 260), std::to_string(StatusWrongPassword));
    EXPECT_EQ(replyFrom("127.0.0.200", "gammalt", 260), "0");

    // On the pages, the login says why it waits.
    Visitor visitor(*service);
    const auto login = visitor.post("/medlem/", {{"email", "tipsare@example.se"}, {"password", "gammalt"}});
    ASSERT_TRUE(login);
    EXPECT_NE(login->body.find("prövat fel lösenord för den adressen många gånger"), std::string::npos)
        << login->body;

    // Told once, however many waited.
    const auto mails = mail.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: Tipsare@Example.se"), std::string::npos) << mails[0];
    const auto queued = openSqliteConnection(database.address())
                            ->run("SELECT COUNT(*) AS mails FROM mail_queue WHERE recipient_key = $1",
                                  {std::string("tipsare@example.se")});
    EXPECT_EQ(queued.at(0).number("mails"), 1);
}

}  // namespace

}  // namespace service

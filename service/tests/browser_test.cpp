// The pages in a real browser: Debian's Chromium, headless, driven through
// chromedriver. A member sets a new password through the link in a mail, and another site's form post is
// refused (joining, confirming and leaving are in membership_in_browser_test.cpp, with the real game).
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/tests/pages_fixture.h"
#include "tests/support/web_driver.h"

namespace service {

namespace {

using namespace servicetest;
using support::WebDriver;

class BrowserTest : public PagesFixture {
protected:
    void SetUp() override {
        startService();
        ASSERT_TRUE(browser.ready());
    }

    WebDriver browser;
};

TEST_F(BrowserTest, AResetLinkFromTheMailSetsThePasswordTheNextRegistrationIsAcceptedWith) {
    browser.open(page("/getpass.asp?mail=tipsare@example.se"));
    browser.click("#skicka");
    ASSERT_TRUE(browser.waitForText("Om adressen hör till en medlem")) << browser.text();
    const auto mails = mail.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    std::smatch link;
    ASSERT_TRUE(
        std::regex_search(mails[0], link, std::regex("http://[^\\s]+/nyttlosenord/\\?token=[0-9a-f]+")));
    browser.open(link[0]);
    // The token leaves the address bar at once.
    EXPECT_EQ(browser.url(), page("/nyttlosenord/"));
    browser.type("#newpassword", "isflak12");
    browser.type("#newpassword2", "isflak12");
    browser.click("#skicka");
    ASSERT_TRUE(browser.waitForText("Ditt nya lösenord gäller från och med nu.")) << browser.text();
    EXPECT_EQ(scoreReply("tipsare@example.se", "isflak12"), "0");
    EXPECT_EQ(scoreReply("tipsare@example.se", "gammalt"), std::to_string(StatusWrongPassword));
}

TEST_F(BrowserTest, AFormPostedFromAnotherSiteIsRefused) {
    // The visitor has been on the service's pages, so the browser holds its cookie.
    browser.open(page("/registrera/"));
    ASSERT_TRUE(browser.waitForText("Bli medlem"));
    httplib::Server elsewhere;
    elsewhere.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            "<form method=\"post\" action=\"" + page("/registrera/") +
                "\"><input name=\"joinemail\" value=\"lurad@example.se\"><input name=\"newpassword\" "
                "value=\"pingvin1\"><input name=\"newpassword2\" value=\"pingvin1\"></form>"
                "<script>document.forms[0].submit()</script>",
            "text/html");
    });
    const int port = elsewhere.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { elsewhere.listen_after_bind(); });
    // "localhost" is another site than the service's 127.0.0.1.
    browser.open("http://localhost:" + std::to_string(port) + "/");
    EXPECT_TRUE(browser.waitForText("Formuläret kan inte tas emot")) << browser.text();
    elsewhere.stop();
    serving.join();
    EXPECT_FALSE(isMember("lurad@example.se"));
}

}  // namespace

}  // namespace service

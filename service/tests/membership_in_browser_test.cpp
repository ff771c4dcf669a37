// A membership from start to end as a player lives it: joining in Chromium (headless,
// driven through chromedriver), confirming by the mailed link, registering from the real
// game, and ending the membership on the member's own page.
#include <gtest/gtest.h>

#include <regex>

#include "protocol/score_protocol.h"
#include "service/tests/game_player.h"
#include "tests/support/web_driver.h"

namespace service {

namespace {

using namespace servicetest;
using support::WebDriver;

constexpr const char* NoRecruits = "Ingen har värvat någon medlem ännu.";

class MembershipInBrowserTest : public GamePlayerTest {
protected:
    void SetUp() override {
        GamePlayerTest::SetUp();
        const auto storage = openStorage(database.address());
        ASSERT_TRUE(storage->addMember("Tipsare@Example.se", "tipsare@example.se", hasher.hash("gammalt"),
                                       std::nullopt, 0));
        service = std::make_unique<ServiceProcess>(std::map<std::string, std::string>{
            {"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_SMTP_URL", mail.url()}});
        ASSERT_NE(service->port(), 0) << service->log();
        registerWith(*service);
        ASSERT_TRUE(browser.ready());
    }

    std::string page(const std::string& path) const { return "http://" + service->host() + path; }
    std::string boards() {
        browser.open(page("/"));
        EXPECT_TRUE(browser.waitForText("Bonustävlingen"));
        return browser.text();
    }

    SqliteDatabase database;
    PasswordHasher hasher{testHashCost()};
    MailCatcher mail;
    std::unique_ptr<ServiceProcess> service;
    WebDriver browser;
};

TEST_F(MembershipInBrowserTest, AGameOfAnUnconfirmedMemberWaitsForTheMailedLinkAndLeavesWithTheMembership) {
    browser.open(page("/registrera/"));
    browser.type("#joinemail", "ny@example.se");
    browser.type("#newpassword", "pingvin1");
    browser.type("#newpassword2", "pingvin1");
    browser.type("#tipsare", "tipsare@example.se");
    browser.click("#skicka");
    ASSERT_TRUE(browser.waitForText("Vi har skickat ett brev")) << browser.text();

    const Registration game = playAndRegister("ny@example.se", "pingvin1");
    ASSERT_EQ(game.status, StatusRecorded) << service->log();
    ASSERT_GT(game.bestScore, 0);
    // Followed by "°" when the game began before its dealt seed came, and played on its own.
    const std::string onBoard = "1\tn…@example.se\t" + std::to_string(game.bestScore);
    // Unconfirmed, the new member is on no board and no one's recruit yet.
    std::string shown = boards();
    EXPECT_NE(shown.find(NoRecruits), std::string::npos) << shown;
    EXPECT_EQ(shown.find("n…@example.se"), std::string::npos) << shown;

    const auto mails = mail.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    std::smatch link;
    ASSERT_TRUE(std::regex_search(mails[0], link, std::regex("http://[^\\s]+/bekrafta/\\?token=[0-9a-f]+")));
    browser.open(link[0]);
    browser.click("#skicka");
    ASSERT_TRUE(browser.waitForText("Din adress är bekräftad")) << browser.text();
    shown = boards();
    EXPECT_NE(shown.find("Bonustävlingen\nPlats\tMedlem\tVärvade medlemmar\n1\tTip…e@Example.se\t1"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Dagens topplista\nPlats\tMedlem\tPoäng\tBana\tDatum\tRepris\n" + onBoard),
              std::string::npos)
        << shown;

    browser.open(page("/medlem/"));
    browser.type("#email", "ny@example.se");
    browser.type("#password", "pingvin1");
    browser.click("#skicka");
    ASSERT_TRUE(browser.waitForText("Du är inloggad som ny@example.se.")) << browser.text();
    // The member's own scores tell the level the game reached, as the boards do: the first,
    // as a game of fewer points than the first level's dots give never leaves it.
    ASSERT_LT(game.bestScore, 98 * 5);
    EXPECT_TRUE(browser.waitForText("Datum\tPoäng\tBana\tSpeltid\n")) << browser.text();
    EXPECT_TRUE(browser.waitForText("\t" + std::to_string(game.bestScore) + "\t1\t")) << browser.text();
    // Ending the membership asks once more, on a page of its own.
    browser.click("#avsluta");
    ASSERT_TRUE(browser.waitForText("Det går inte att ångra.")) << browser.text();
    browser.type("#password", "pingvin1");
    browser.click("#avsluta");
    ASSERT_TRUE(browser.waitForText("Ditt medlemskap är avslutat")) << browser.text();

    // Nothing of the member is left on any page or in the database; the score stays, without a name.
    for (const char* path : {"/", "/medlem/", "/registrera/", "/useradm/challenge/", "/getpass.asp",
                             "/regler/", "/integritet/"}) {
        browser.open(page(path));
        ASSERT_TRUE(browser.waitForText("Tävlingarna anordnas av")) << path;
        EXPECT_EQ(browser.text().find("n…@"), std::string::npos) << path << "\n" << browser.text();
        EXPECT_EQ(browser.text().find("ny@"), std::string::npos) << path << "\n" << browser.text();
    }
    EXPECT_NE(boards().find(NoRecruits), std::string::npos);
    EXPECT_EQ(databaseTextsWith(database.address(), "ny@example"), std::vector<std::string>{});
    EXPECT_EQ(openSqliteConnection(database.address())
                  ->run("SELECT COUNT(*) AS scores FROM scores")[0]
                  .text("scores"),
              "1");
}

}  // namespace

}  // namespace service

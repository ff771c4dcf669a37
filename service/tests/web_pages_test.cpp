// The service's pages over HTTP, as a browser uses them: forms with their cookie
// and token, membership with a recruiter, a password reset by mail (caught by a
// mail relay of the test's own), challenges, and posts from other sites refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <regex>
#include <thread>

#include "protocol/score_protocol.h"
#include "service/basics/hex.h"
#include "service/members/member_rules.h"
#include "service/storage/sqlite_connection.h"
#include "service/tests/pages_fixture.h"

namespace service {

namespace {

using namespace servicetest;

// Both password fields get the same text, so a test of two that differ has to write its fields
// out. An empty recruiter stands for none.
httplib::Params membership(const std::string& email, const std::string& password,
                           const std::string& recruiter) {
    return {
        {"joinemail", email}, {"newpassword", password}, {"newpassword2", password}, {"tipsare", recruiter}};
}

// A test joins with `join`, which leaves a mail in the relay; `confirm` finds the link in that
// mail and follows it. Recruits and scores reach the boards after that last step, so tests of the
// boards need both.
class WebPagesTest : public PagesFixture {
protected:
    void SetUp() override {
        startService({{"FROSTO_SERVICE_URL", "http://frosto.example"},
                      {"FROSTO_SERVICE_RATE", "1000"},
                      {"FROSTO_ORGANISER", "Pingvinföreningen"},
                      {"FROSTO_ORGANISER_ADDRESS", "Isvägen 1, 123 45 Kyla"},
                      {"FROSTO_CONTACT_MAIL", "tavling@frosto.example"},
                      {"FROSTO_PRIZE_DAY", "en mössa"}});
    }

    // The token of the confirmation link mailed to `email`, once the mail has come from the queue.
    std::string confirmationToken(const std::string& email) {
        // Mail leaves through a queue after the page has answered, so the relay is asked again
        // every 20 ms for up to 20 seconds. When no mail comes the result is empty, and `confirm`
        // then fails on the status of its page.
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            // The first matching mail wins. An address that has been mailed two links still gives
            // the first one, so a test that needs the newer link must look for it itself. The
            // address must be spelled as in the mail's header, capitals included.
            for (const auto& sent : mail.mails()) {
                std::smatch link;
                if (sent.find("To: " + email) != std::string::npos &&
                    std::regex_search(sent, link,
                                      std::regex("http://frosto\\.example/bekrafta/\\?token=([0-9a-f]+)")))
                    return link[1];
            }
            std::this_thread::sleep_for(20ms);
        }
        return "";
    }
    // A failed `ASSERT` leaves this helper but not the test that called it. The address after the
    // post shows that the visitor was redirected to a page that names nobody.
    void join(Visitor& visitor, const std::string& email, const std::string& recruiter) {
        const auto joined = visitor.post("/registrera/", membership(email, "pingvin1", recruiter));
        ASSERT_TRUE(joined);
        EXPECT_EQ(visitor.address(), "/registrera/?klart=brev");
        EXPECT_NE(joined->body.find("Vi har skickat ett brev"), std::string::npos) << joined->body;
    }
    // The link is opened first and the confirmation posted after, with no fields: the visitor
    // carries over what the opened page gave. Opening a link alone doesn't confirm the address. A
    // link already followed also opens with 200, so this can be called twice for one member.
    httplib::Result confirm(Visitor& visitor, const std::string& email) {
        const std::string token = confirmationToken(email);
        EXPECT_EQ(visitor.get("/bekrafta/?token=" + token)->status, 200);
        return visitor.post("/bekrafta/", {});
    }
    // The text runs from the board's heading to the end of the page. `substr` throws if the
    // heading is missing.
    std::string bonusBoard(Visitor& visitor) {
        const std::string page = visitor.get("/")->body;
        return page.substr(page.find("<h2>Bonustävlingen</h2>"));
    }
};

TEST_F(WebPagesTest, ANewMemberCountsForTheRecruiterAndOnTheBoardsOnceTheAddressIsConfirmed) {
    Visitor visitor(*service);
    const auto joined =
        visitor.post("/registrera/", membership("ny@example.se", "pingvin\xC3\xA5", "tipsare@example.se"));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->status, 200);
    EXPECT_NE(joined->body.find("Vi har skickat ett brev"), std::string::npos) << joined->body;
    // The password typed on the page is the one the game sends, in its own code page; the
    // score waits while the address is unconfirmed.
    EXPECT_EQ(scoreReply("ny@example.se", "pingvin\xE5"), "0");
    // The score was taken with "0", yet neither board shows anything: an unconfirmed member counts
    // neither as a recruit nor as a player.
    EXPECT_NE(bonusBoard(visitor).find("Ingen har värvat någon medlem ännu."), std::string::npos);
    EXPECT_NE(visitor.get("/")->body.find("Inga poäng registrerade i dag ännu."), std::string::npos);

    const auto confirmed = confirm(visitor, "ny@example.se");
    EXPECT_NE(confirmed->body.find("Din adress är bekräftad"), std::string::npos) << confirmed->body;
    // The recruiter is shown as registered, with the name shortened to three letters and the last
    // one.
    EXPECT_NE(
        bonusBoard(visitor).find(
            "<table class=\"tavla\">\n<thead><tr><th>Plats</th><th>Medlem</th>"
            "<th>Värvade medlemmar</th></tr></thead>\n<tbody>\n<tr><td>1</td><td>Tip…e@Example.se</td><td>1</td></tr>"),
        std::string::npos)
        << bonusBoard(visitor);
    // The day's board: place, member, score and the day it was made.
    EXPECT_TRUE(std::regex_search(
        visitor.get("/")->body,
        std::regex(
            "<tr><td>1</td><td>n…@example.se</td><td>250\\*</td><td data-rubrik=\"datum\">20[0-9][0-9]-[01][0-9]-[0-3][0-9]</td></tr>")));
    // And the all-time board, beside the day's and the week's.
    const std::string page = visitor.get("/")->body;
    // The cut page starts at the heading, so "^" ties the pattern to it. A dot does not match a
    // line break here, so ".*" covers the one line of column headings and the first row must
    // follow directly.
    EXPECT_TRUE(std::regex_search(
        page.substr(page.find("<h2>Alla tiders topplista</h2>")),
        std::regex(
            "^<h2>Alla tiders topplista</h2>\n<table class=\"tavla\">\n.*\n<tbody>\n"
            "<tr><td>1</td><td>n…@example.se</td><td>250\\*</td><td data-rubrik=\"datum\">20[0-9-]{8}</td>")))
        << page;
    // A link works once; opened again it says kindly that the address is confirmed.
    EXPECT_NE(confirm(visitor, "ny@example.se")->body.find("Din adress är redan bekräftad"),
              std::string::npos);
}

TEST_F(WebPagesTest, ManyAddressesOfOneMailboxAreOneRecruit) {
    Visitor visitor(*service);
    for (const char* email : {"farm+1@example.se", "Farm+2@example.se", "FARM@example.se"}) {
        join(visitor, email, "tipsare@example.se");
        confirm(visitor, email);
    }
    EXPECT_NE(bonusBoard(visitor).find("<td>Tip…e@Example.se</td><td>1</td>"), std::string::npos)
        << bonusBoard(visitor);
}

TEST_F(WebPagesTest, MembershipFormsThatCannotBeTakenSayWhyAndAddNoOne) {
    // Each case breaks one rule. "euro€€" takes ten bytes in UTF-8 but is six characters, so it is
    // too short: the length isn't counted in the bytes of the page. "Tipsare+ny" is refused with
    // the recruiter "tipsare" because both are one mailbox.
    const struct {
        httplib::Params fields;
        const char* message;
    } cases[] = {
        {membership("inte en adress", "pingvin1", ""), "Skriv en e-postadress"},
        {membership("a@example.se", "kort", ""), "Lösenordet ska vara 8 till 16 tecken"},
        // Six or seven were enough before; members who chose such keep them, no one new does.
        {membership("a@example.se", "pingvin", ""), "Lösenordet ska vara 8 till 16 tecken"},
        {membership("a@example.se", "alldeles-för-långt-lösenord", ""),
         "Lösenordet ska vara 8 till 16 tecken"},
        {membership("a@example.se", "euro\xE2\x82\xAC\xE2\x82\xAC", ""),
         "Lösenordet ska vara 8 till 16 tecken"},
        {membership("a@example.se", "password1", ""), "ett av dem som prövas först"},
        {membership("a@example.se", "L\xC3\xB6senord1", ""), "ett av dem som prövas först"},
        {{{"joinemail", "a@example.se"}, {"newpassword", "pingvin1"}, {"newpassword2", "pingvin2"}},
         "inte lika"},
        {membership("a@example.se", "pingvin1", "inte en adress"), "Skriv tipsarens e-postadress"},
        {membership("tipsare@example.se", "pingvin1", "tipsare@example.se"), "din egen tipsare"},
        {membership("Tipsare+ny@example.se", "pingvin1", "tipsare@example.se"), "din egen tipsare"},
    };
    for (const auto& c : cases) {
        // A new visitor for each case starts without the cookie or the fields of the one before.
        Visitor visitor(*service);
        const auto answer = visitor.post("/registrera/", c.fields);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << c.message;
        EXPECT_NE(answer->body.find(c.message), std::string::npos) << answer->body;
        // Told in the title, and tied to the field it is about.
        EXPECT_NE(answer->body.find("<title>Fel: Bli medlem – Vimmla</title>"), std::string::npos);
        EXPECT_NE(answer->body.find("aria-invalid=\"true\""), std::string::npos) << answer->body;
    }
    // The address used in most of the cases must still be free after all those refusals.
    EXPECT_FALSE(isMember("a@example.se"));
}

TEST_F(WebPagesTest, WhatAVisitorTypedComesBackEscaped) {
    Visitor visitor(*service);
    const auto answer =
        visitor.post("/registrera/", membership("\"><script>alert(1)</script>", "pingvin1", ""));
    ASSERT_TRUE(answer);
    // The page must have no script tag at all, so the check holds wherever on it the typed text is
    // repeated.
    EXPECT_EQ(answer->body.find("<script>"), std::string::npos);
    EXPECT_NE(answer->body.find("value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""),
              std::string::npos);
    // The query decodes to a quote, ">" and "<b>". This address comes from a link rather than a
    // posted form, and must be escaped in the same way.
    const auto reset = visitor.get("/getpass.asp?mail=%22%3E%3Cb%3E");
    EXPECT_NE(reset->body.find("value=\"&quot;&gt;&lt;b&gt;\""), std::string::npos);
}

TEST_F(WebPagesTest, AFormPostedFromAnotherSiteIsRefused) {
    auto client = service->client();
    // Another site's page can post the fields, but has neither the visitor's cookie nor its token.
    const auto bare =
        client.Post("/registrera/", membership("ny@example.se", "pingvin1", "tipsare@example.se"));
    ASSERT_TRUE(bare);
    // With neither cookie nor token the form is turned down with 403 before a member is added.
    EXPECT_EQ(bare->status, 403);
    // Another visitor has the form open meanwhile, which must not help a post that brings a
    // made-up cookie and no token.
    Visitor someone(*service);
    someone.get("/registrera/");
    const auto borrowed = client.Post("/registrera/", {{"Cookie", "frosto_form=" + std::string(64, 'a')}},
                                      membership("ny@example.se", "pingvin1", ""));
    EXPECT_EQ(borrowed->status, 403);
    EXPECT_FALSE(isMember("ny@example.se"));
}

TEST_F(WebPagesTest, AResetLinkByMailSetsAPasswordTheGameIsThenAcceptedWith) {
    Visitor visitor(*service);
    // Here "%40" is decoded to "@", while in the next request a "+" is kept as it stands, unlike
    // in usual form decoding where it means a space.
    const auto form = visitor.get("/getpass.asp?mail=tipsare%40example.se");
    EXPECT_NE(form->body.find("value=\"tipsare@example.se\""), std::string::npos);
    // The game may send the address as typed: its "+" is a "+", not a space.
    const auto plus = visitor.get("/getpass.asp?mail=tipsare+frosto@example.se");
    EXPECT_NE(plus->body.find("value=\"tipsare+frosto@example.se\""), std::string::npos);
    // The address is typed in small letters, but the mail goes to the member's address as
    // registered.
    const auto asked = visitor.post("/getpass.asp", {{"mail", "tipsare@example.se"}});
    EXPECT_NE(asked->body.find("Om adressen hör till en medlem"), std::string::npos);
    EXPECT_EQ(visitor.address(), "/getpass.asp?klart=lank");
    // Nobody learns who is a member: an unknown address gets the same page, and no mail goes out.
    const auto unknown = visitor.post("/getpass.asp", {{"mail", "okand@example.se"}});
    EXPECT_NE(unknown->body.find("Om adressen hör till en medlem"), std::string::npos);
    const auto mails = mail.waitForMails(1);
    // Both requests were posted before the wait, and one mail has come: the member's.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: Tipsare@Example.se"), std::string::npos) << mails[0];
    std::smatch link;
    // The first group is the whole path with its token, to be opened as a mail reader would.
    ASSERT_TRUE(std::regex_search(mails[0], link,
                                  std::regex("http://frosto\\.example(/nyttlosenord/\\?token=([0-9a-f]+))")));
    const std::string path = link[1];
    const std::string token = link[2];

    // Opening the link leads on to the same page without the token in its address. The form posted
    // next therefore has no token field; the visitor keeps what is needed.
    EXPECT_EQ(visitor.get(path)->status, 200);
    EXPECT_EQ(visitor.address(), "/nyttlosenord/") << "the token stayed in the address bar";
    const auto set = visitor.post(
        "/nyttlosenord/", {{"newpassword", "nyttl\xC3\xB6sen"}, {"newpassword2", "nyttl\xC3\xB6sen"}});
    EXPECT_NE(set->body.find("Ditt nya lösenord gäller"), std::string::npos) << set->body;
    EXPECT_EQ(visitor.address(), "/medlem/?klart=nytt-losenord");
    // The new password is typed in UTF-8 and sent by the game with "ö" as the byte F6. The old
    // password stops working at the same moment.
    EXPECT_EQ(scoreReply("tipsare@example.se", "nyttl\xF6sen"), "0");
    EXPECT_EQ(scoreReply("tipsare@example.se", "gammalt"), std::to_string(StatusWrongPassword));
    // The link works once.
    visitor.get(path);
    const auto again =
        visitor.post("/nyttlosenord/", {{"newpassword", "tredje12"}, {"newpassword2", "tredje12"}});
    // 410 tells that the link was real but is spent. The refused form must not touch the password
    // either, so the one set first is tried again.
    EXPECT_EQ(again->status, 410);
    EXPECT_EQ(scoreReply("tipsare@example.se", "nyttl\xF6sen"), "0");
}

TEST_F(WebPagesTest, ANewerLinkEndsTheOlderOnes) {
    Visitor visitor(*service);
    visitor.post("/getpass.asp", {{"mail", "tipsare@example.se"}});
    // The address in capitals is the same member, so this request makes a newer link and ends the
    // one before.
    visitor.post("/getpass.asp", {{"mail", "TIPSARE@example.se"}});
    std::vector<std::string> tokens;
    for (const auto& sent : mail.waitForMails(2)) {
        std::smatch link;
        ASSERT_TRUE(std::regex_search(sent, link, std::regex("token=([0-9a-f]+)")));
        tokens.push_back(link[1]);
    }
    ASSERT_EQ(tokens.size(), 2u);
    // Opening the link and posting the form belong together: the form works with the link its
    // visitor opened last.
    const auto set = [&](const std::string& token, const std::string& password) {
        visitor.get("/nyttlosenord/?token=" + token);
        return visitor.post("/nyttlosenord/", {{"newpassword", password}, {"newpassword2", password}});
    };
    // The older link is tried first, to show that it fails because a newer one exists and not
    // because that one was used. The failed try leaves the newer link working.
    EXPECT_EQ(set(tokens[0], "forsta12")->status, 410);
    EXPECT_EQ(set(tokens[1], "andra123")->status, 200);
    EXPECT_EQ(scoreReply("tipsare@example.se", "andra123"), "0");
}

TEST_F(WebPagesTest, EveryReplySaysItsTypeIsTheOneItGives) {
    Visitor visitor(*service);
    for (const char* path : {"/", "/registrera/", "/finns-inte"}) {
        const auto answer = visitor.get(path);
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << path;
        EXPECT_FALSE(answer->has_header("Strict-Transport-Security")) << path;
        // A reply without a cookie passes too, since a missing header reads as empty text. Marking
        // the cookie Secure over plain HTTP would keep browsers from sending it back.
        EXPECT_EQ(answer->get_header_value("Set-Cookie").find("Secure"), std::string::npos) << path;
    }
    auto client = service->client();
    // The game's own form is answered by other code than the pages, so its header is checked
    // separately.
    const auto reply = client.Post(ScoreFormPath, GameFields{}.body(), "application/x-www-form-urlencoded");
    EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
}

class PagesBehindTlsTest : public PagesFixture {
protected:
    // Just the TLS setting is given; the server itself still speaks plain HTTP to the test, and
    // the setting changes what its replies tell the browser.
    void SetUp() override { startService({{"FROSTO_SERVICE_TLS", "yes"}}); }
};

TEST_F(PagesBehindTlsTest, TheCookieGoesOnlyOverHttpsAndBrowsersAreToldToKeepToIt) {
    Visitor visitor(*service);
    const auto form = visitor.get("/registrera/");
    EXPECT_NE(form->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
    // 31536000 seconds are 365 days, during which a browser goes to this host over HTTPS alone.
    EXPECT_EQ(form->get_header_value("Strict-Transport-Security"), "max-age=31536000");
    EXPECT_EQ(form->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(WebPagesTest, AMemberChallengesFriendsByMail) {
    Visitor visitor(*service);
    const auto refused =
        visitor.post("/useradm/challenge/",
                     {{"email", "tipsare@example.se"}, {"password", "fel"}, {"van1", "van@example.se"}});
    EXPECT_EQ(refused->status, 400);
    // The wrong password is noticed before any mail is made, so the friend named in the refused
    // form hears nothing.
    EXPECT_TRUE(mail.mails().empty());
    const auto sent = visitor.post("/useradm/challenge/", {{"email", "tipsare@example.se"},
                                                           {"password", "gammalt"},
                                                           {"van1", "van@example.se"},
                                                           {"van2", "kompis@example.se"}});
    EXPECT_NE(sent->body.find("Utmaningen är skickad"), std::string::npos) << sent->body;
    const auto mails = mail.waitForMails(2);
    // One mail goes to each friend, in the order of the fields, and none is left from the refused
    // try.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[0].find("To: van@example.se"), std::string::npos);
    EXPECT_NE(mails[1].find("To: kompis@example.se"), std::string::npos);
    // The friend is told to give the challenger as recruiter, spelled as registered and not as
    // typed in the form.
    EXPECT_NE(mails[0].find("http://frosto.example/registrera/ och skriv Tipsare@Example.se som tipsare"),
              std::string::npos)
        << mails[0];
}

TEST_F(WebPagesTest, TheRulesAndThePrivacyPageTellWhoRunsTheCompetitionsAndEveryPageHowToReachThem) {
    Visitor visitor(*service);
    const std::string rules = visitor.get("/regler/")->body;
    // "en mössa" comes from the one prize that is set; the text about a later notice comes from
    // the periods without one.
    for (const char* part :
         {"Pingvinföreningen, Isvägen 1, 123 45 Kyla", "bor i Sverige", "Pris: en mössa.",
          "Pris: meddelas här före periodens start.", "Eventuell skatt på ett pris betalar vinnaren"})
        EXPECT_NE(rules.find(part), std::string::npos) << part << "\n" << rules;
    const std::string privacy = visitor.get("/integritet/")->body;
    EXPECT_NE(privacy.find("Hur länge"), std::string::npos);
    EXPECT_NE(privacy.find("Personuppgiftsansvarig är Pingvinföreningen"), std::string::npos);
    // The contact link is looked for on pages of different kinds, as it belongs to the frame they
    // share and not to one page's own text.
    for (const char* path : {"/", "/registrera/", "/medlem/", "/dll/"}) {
        EXPECT_NE(visitor.get(path)->body.find(
                      "<a class=\"hel\" href=\"mailto:tavling@frosto.example\">tavling@frosto.example</a>"),
                  std::string::npos)
            << path;
    }
}

TEST_F(WebPagesTest, AnInternationalisedDomainIsShownAsTypedAndMailedAtItsALabels) {
    // The first domain is typed with "åäö", mailed in its ASCII form and sent by the game as the
    // bytes E5 E4 F6; all three must lead to one member. The second is typed in the ASCII form
    // already and must not be turned into letters when shown.
    const struct {
        const char* typed;
        const char* mailedTo;
        const char* asTheGameSendsIt;  // Windows-1252
    } cases[] = {
        {"anna@åäö.se", "anna@xn--4cab6c.se", "anna@\xE5\xE4\xF6.se"},
        {"bo@xn--4cab6c.se", "bo@xn--4cab6c.se", "bo@xn--4cab6c.se"},
    };
    for (const auto& c : cases) {
        Visitor visitor(*service);
        join(visitor, c.typed, "");
        // The confirmation is looked up by the ASCII form, because that is what stands in the
        // mail's "To" line.
        EXPECT_NE(confirm(visitor, c.mailedTo)->body.find("Din adress är bekräftad"), std::string::npos)
            << c.typed;
        EXPECT_EQ(scoreReply(c.asTheGameSendsIt, "pingvin1"), "0") << c.typed;
        // Logging in with the typed form finds the member, and the page greets with exactly that
        // spelling.
        const auto own = visitor.post("/medlem/", {{"email", c.typed}, {"password", "pingvin1"}});
        EXPECT_NE(
            own->body.find(std::string("Du är inloggad som <span class=\"hel\">") + c.typed + "</span>."),
            std::string::npos)
            << own->body;
    }
}

TEST_F(WebPagesTest, AMemberSeesTheirScoresChangesThePasswordAndEndsTheMembership) {
    Visitor visitor(*service);
    // The address is registered with a capital and used in small letters below. The pages must
    // find the member by either and show the registered one.
    join(visitor, "Avslutas@example.se", "tipsare@example.se");
    confirm(visitor, "Avslutas@example.se");
    ASSERT_EQ(scoreReply("avslutas@example.se", "pingvin1"), "0");
    EXPECT_EQ(visitor.post("/medlem/", {{"email", "avslutas@example.se"}, {"password", "fel"}})->status, 400);

    const auto own = visitor.post("/medlem/", {{"email", "avslutas@example.se"}, {"password", "pingvin1"}});
    EXPECT_NE(own->body.find("Du är inloggad som <span class=\"hel\">Avslutas@example.se</span>."),
              std::string::npos)
        << own->body;
    // The game's form has 250 points and 60000 ms by default, shown as 1:00.
    EXPECT_NE(own->body.find("<td>250*</td><td></td><td>1:00</td>"), std::string::npos)
        << "an unverified score is marked and has no level" << own->body;
    // The page is about one person, so no cache may keep it.
    EXPECT_EQ(own->get_header_value("Cache-Control"), "no-store");
    // Every page's head names the member, the boards too, though they are kept for everyone.
    EXPECT_NE(visitor.get("/")->body.find(
                  "Inloggad som <a class=\"hel\" href=\"/medlem/\">Avslutas@example.se</a>"),
              std::string::npos);
    // A visitor with no login asks for the same page right after the member. If the member's name
    // had been kept with the shared boards, it would show up here.
    Visitor someoneElse(*service);
    EXPECT_EQ(someoneElse.get("/")->body.find("Inloggad som"), std::string::npos);
    // The visitor is still logged in, so the old password isn't asked for. The game must use the
    // new one from then on.
    const auto changed =
        visitor.post("/medlem/losenord/", {{"newpassword", "isflak99"}, {"newpassword2", "isflak99"}});
    EXPECT_NE(changed->body.find("Ditt nya lösenord gäller"), std::string::npos) << changed->body;
    EXPECT_EQ(scoreReply("avslutas@example.se", "isflak99"), "0");
    EXPECT_NE(visitor.get("/")->body.find("Avs…s@example.se"), std::string::npos);

    // Ending the membership asks for the password although the visitor is logged in, and the one
    // replaced above no longer counts.
    EXPECT_EQ(visitor.post("/medlem/avsluta/", {{"password", "pingvin1"}})->status, 400);
    const auto ended = visitor.post("/medlem/avsluta/", {{"password", "isflak99"}});
    EXPECT_NE(ended->body.find("Ditt medlemskap är avslutat"), std::string::npos) << ended->body;
    // Nothing of the member is left on the pages or in the database; the scores stay, without a name.
    for (const char* path : {"/", "/medlem/"}) {
        // Both the shortened name on the boards and the full address in the page's head must be
        // gone, so both spellings are searched for.
        const std::string body = visitor.get(path)->body;
        EXPECT_EQ(body.find("Avs…s"), std::string::npos) << path;
        EXPECT_EQ(body.find("Avslutas@"), std::string::npos) << path;
    }
    // The recruiter loses the recruit too: the board is empty again.
    EXPECT_NE(bonusBoard(visitor).find("Ingen har värvat någon medlem ännu."), std::string::npos);
    EXPECT_EQ(databaseTextsWith(database.address(), "avslutas"), std::vector<std::string>{});
    // The score's row outlives its member. Deleting members together with their scores would give
    // 0 here.
    EXPECT_EQ(openSqliteConnection(database.address())
                  ->run("SELECT COUNT(*) AS scores FROM scores")[0]
                  .text("scores"),
              "1");
    // The game is told that the member is unknown, not that the password is wrong.
    EXPECT_EQ(scoreReply("avslutas@example.se", "isflak99"), std::to_string(StatusUnknownMember));
}

TEST_F(WebPagesTest, TheGamesOtherPagesAreThere) {
    Visitor visitor(*service);
    EXPECT_NE(visitor.get("/version.asp?gameid=8")->body.find("nyare version av Frosto"), std::string::npos);
    // The query decodes to "<x>", which is no game's number, so there is no page for it.
    EXPECT_EQ(visitor.get("/version.asp?gameid=%3Cx%3E")->status, 404);
    EXPECT_NE(visitor.get("/dll/")->body.find("HTTP-bibliotek"), std::string::npos);
    EXPECT_EQ(visitor.get("/finns-inte")->status, 404);
}

TEST_F(WebPagesTest, JoiningWithAMembersAddressAnswersAsANewAddressDoesAndMailsTheMember) {
    Visitor stranger(*service);
    Visitor member(*service);
    // The last argument keeps the visitor from following the redirect, so the 303 itself can be
    // compared.
    const auto asNew = stranger.post("/registrera/", membership("ny@example.se", "pingvin1", ""), false);
    const auto asMember =
        member.post("/registrera/", membership("TIPSARE@example.se", "pingvin1", ""), false);
    // A recruiter who is not a member must not be told apart either, or the form could be used to
    // ask who is one.
    const auto recruiterNone =
        member.post("/registrera/", membership("andra@example.se", "pingvin1", "okand@example.se"), false);
    // Byte for byte the same answer, a redirect that names no address, whoever is a member.
    for (const auto* answer : {&asMember, &recruiterNone}) {
        ASSERT_TRUE(*answer && asNew);
        EXPECT_EQ((*answer)->status, 303);
        EXPECT_EQ((*answer)->status, asNew->status);
        EXPECT_EQ((*answer)->body, asNew->body);
        EXPECT_EQ((*answer)->get_header_value("Location"), asNew->get_header_value("Location"));
    }
    // Either way a password was hashed and one mail went: the member's tells how to log in.
    const auto mails = mail.waitForMails(3);
    // One mail for each of the three forms: two with a link to confirm and one to the member whose
    // address was used.
    ASSERT_EQ(mails.size(), 3u);
    // Mails are looked up by recipient, so their order doesn't matter. No match gives empty text,
    // in which the checks below find nothing and fail.
    const auto mailTo = [&](const std::string& to) {
        for (const auto& sent : mails) {
            if (sent.find("To: " + to) != std::string::npos) return sent;
        }
        return std::string();
    };
    EXPECT_NE(mailTo("ny@example.se").find("/bekrafta/?token="), std::string::npos);
    EXPECT_NE(mailTo("Tipsare@Example.se").find("Du är redan medlem"), std::string::npos) << mails[1];
    EXPECT_NE(mailTo("Tipsare@Example.se").find("http://frosto.example/getpass.asp"), std::string::npos);
    // The stranger's form carried another password for this address, and it must have had no
    // effect.
    EXPECT_EQ(scoreReply("tipsare@example.se", "gammalt"), "0") << "the member's password changed";
}

TEST_F(WebPagesTest, JoiningAgainUnconfirmedTakesTheNewPasswordOnceTheNewLinkIsFollowed) {
    Visitor visitor(*service);
    join(visitor, "ny@example.se", "");
    // The first token is taken before joining again, while there is one mail to find it in.
    const std::string first = confirmationToken("ny@example.se");
    ASSERT_TRUE(visitor.post("/registrera/", membership("ny@example.se", "isflak12", "")));
    mail.waitForMails(2);
    std::string second;
    for (const auto& sent : mail.mails()) {
        std::smatch link;
        // Both mails go to the same address, so the newer link is known by its token not being the
        // first.
        if (std::regex_search(sent, link, std::regex("token=([0-9a-f]+)")) && link[1] != first)
            second = link[1];
    }
    ASSERT_FALSE(second.empty());
    // Until the new link is followed the first password holds; the first link is dead.
    EXPECT_EQ(scoreReply("ny@example.se", "pingvin1"), "0");
    // Asking again ended the first link. Had it still worked, following the older mail would
    // confirm the address with a password since replaced.
    EXPECT_EQ(visitor.get("/bekrafta/?token=" + first)->status, 410);
    visitor.get("/bekrafta/?token=" + second);
    EXPECT_NE(visitor.post("/bekrafta/", {})->body.find("Din adress är bekräftad"), std::string::npos);
    // The new password came into force with the confirmation, and the first one ended with it.
    EXPECT_EQ(scoreReply("ny@example.se", "isflak12"), "0");
    EXPECT_EQ(scoreReply("ny@example.se", "pingvin1"), std::to_string(StatusWrongPassword));
}

// The helpers for joining and confirming come from the fixture above, while the service is started
// with settings of its own, among them an access log that the test can read.
class MailedLinksTest : public WebPagesTest {
protected:
    void SetUp() override {
        startService({{"FROSTO_SERVICE_URL", "http://frosto.example"},
                      {"FROSTO_SERVICE_RATE", "1000"},
                      {"FROSTO_SERVICE_ACCESS_LOG", accessLog.string()}});
    }
    // The tokens of the links mailed so far whose address holds `path`, in the order sent.
    std::vector<std::string> tokens(const std::string& path, std::size_t count) {
        // `count` is the number of mails to wait for, of every kind, not the number of tokens
        // wanted. After three resets and four confirmations a caller has to ask for 7 to be sure
        // of the last one.
        std::vector<std::string> found;
        for (const auto& sent : mail.waitForMails(count)) {
            std::smatch link;
            if (std::regex_search(sent, link, std::regex(path + "\\?token=([0-9a-f]+)")))
                found.push_back(link[1]);
        }
        return found;
    }
    // Takes the link's time back so that it ended one second ago.
    void expire(const char* table, const std::string& token) {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
                             .time_since_epoch()
                             .count();
        // The table's name is joined into the statement because a parameter can't stand for a
        // name. The row is found by the token's hash, as the token itself is not what the table
        // holds.
        openSqliteConnection(database.address())
            ->run(std::string("UPDATE ") + table + " SET expires_at = $1 WHERE token_hash = $2",
                  {std::to_string(now - 1), tokenHash(token)});
    }
    bool confirmed(const std::string& email) {
        // The member must exist, since the result is used without a check. A new storage is opened
        // for each call, so the answer is what the service has written.
        return openStorage(database.address())->findMember(emailKey(email))->confirmed;
    }

    // The folder is declared before the path because members are made in the order they are
    // declared, and the path is built from the folder.
    TempFolder folder;
    std::filesystem::path accessLog = folder.path() / "access.log";
};

TEST_F(MailedLinksTest, ADeadLinkSaysAtOnceWhyAndWhatToDoAndChangesNothing) {
    Visitor visitor(*service);
    // Reset links: one used, one asked for again (the older superseded), one past its hour.
    visitor.post("/getpass.asp", {{"mail", "tipsare@example.se"}});
    const std::string used = tokens("/nyttlosenord/", 1).at(0);
    visitor.get("/nyttlosenord/?token=" + used);
    ASSERT_EQ(
        visitor.post("/nyttlosenord/", {{"newpassword", "isflak12"}, {"newpassword2", "isflak12"}})->status,
        200);
    visitor.post("/getpass.asp", {{"mail", "tipsare@example.se"}});
    visitor.post("/getpass.asp", {{"mail", "tipsare@example.se"}});
    // The mails come in the order sent: `resets[0]` is the used one, `resets[1]` was ended by the
    // request after it, and `resets[2]` is still good until its time is taken back.
    const auto resets = tokens("/nyttlosenord/", 3);
    ASSERT_EQ(resets.size(), 3u);
    const std::string superseded = resets[1];
    const std::string expired = resets[2];
    expire("password_resets", expired);
    // Confirmation links: one followed, one asked for again, one past its week.
    join(visitor, "forst@example.se", "");
    join(visitor, "igen@example.se", "");
    join(visitor, "igen@example.se", "");
    join(visitor, "sen@example.se", "");
    // Seven mails are awaited, the three resets and these four. The tokens belong to forst, to
    // igen's first and second request, and to sen. The third is left good and unopened, so igen
    // must still be unconfirmed at the end.
    const auto confirmations = tokens("/bekrafta/", 7);
    ASSERT_EQ(confirmations.size(), 4u);
    visitor.get("/bekrafta/?token=" + confirmations[0]);
    ASSERT_NE(visitor.post("/bekrafta/", {})->body.find("Din adress är bekräftad"), std::string::npos);
    expire("confirmations", confirmations[3]);

    // A link that was once good answers 410 and tells why it ended, and a token nobody was given
    // answers 404. The confirmed address is the exception with 200, since what the visitor wanted
    // is already done.
    const struct {
        const char* name;
        std::string link;
        int status;
        const char* words;
        const char* nextStep;
    } cases[] = {
        {"used reset", "/nyttlosenord/?token=" + used, 410, "redan använd", "href=\"/medlem/\""},
        {"superseded reset", "/nyttlosenord/?token=" + superseded, 410, "Det finns en nyare länk",
         "href=\"/getpass.asp\""},
        {"expired reset", "/nyttlosenord/?token=" + expired, 410, "Länken har gått ut: den gäller i en timme",
         "href=\"/getpass.asp\""},
        {"unknown reset", "/nyttlosenord/?token=" + std::string(64, '0'), 404, "känns inte igen",
         "href=\"/getpass.asp\""},
        {"confirmed twice", "/bekrafta/?token=" + confirmations[0], 200, "Din adress är redan bekräftad",
         "href=\"/medlem/\""},
        {"superseded confirmation", "/bekrafta/?token=" + confirmations[1], 410, "Det finns en nyare länk",
         "href=\"/registrera/\""},
        {"expired confirmation", "/bekrafta/?token=" + confirmations[3], 410,
         "Länken har gått ut: den gäller i en vecka", "href=\"/registrera/\""},
    };
    for (const auto& c : cases) {
        const auto answer = visitor.get(c.link);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        EXPECT_NE(answer->body.find(c.words), std::string::npos) << c.name << "\n" << answer->body;
        EXPECT_NE(answer->body.find(c.nextStep), std::string::npos) << c.name;
        // A dead reset link must not offer the form for a new password, which could not be taken.
        EXPECT_EQ(answer->body.find("<form method=\"post\" action=\"/nyttlosenord/\""), std::string::npos)
            << c.name;
        // The token leaves the address bar for dead links too, as with working ones.
        EXPECT_EQ(visitor.address().find("token"), std::string::npos) << c.name << ": " << visitor.address();
        // Sent again, the dead link's form changes nothing either.
        visitor.post(visitor.address(), {{"newpassword", "forsok123"}, {"newpassword2", "forsok123"}});
    }
    // The password from the first, working reset still holds after "forsok123" was posted for each
    // dead link.
    EXPECT_EQ(scoreReply("tipsare@example.se", "isflak12"), "0");
    EXPECT_FALSE(confirmed("igen@example.se"));
    EXPECT_FALSE(confirmed("sen@example.se"));

    // No token stands in the access log, whatever the links' fate.
    const std::string logged = readWhole(accessLog);
    // The redirect from the link is logged with its path but without the query. This line has to
    // be found first, as the searches below would also pass on an empty log.
    EXPECT_NE(logged.find("\"GET /nyttlosenord/ HTTP/1.1\" 303"), std::string::npos) << logged;
    for (const auto& token : resets) EXPECT_EQ(logged.find(token), std::string::npos) << token;
    for (const auto& token : confirmations) EXPECT_EQ(logged.find(token), std::string::npos) << token;
    EXPECT_EQ(logged.find("token="), std::string::npos);
}

// A gzip member's bytes inflated, or "(not gzip)".
std::string gunzipped(const std::string& bytes) {
    z_stream stream{};
    // 15 is zlib's largest window, and adding 16 makes it expect a gzip header instead of its own,
    // so other data is refused.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "(not gzip)";
    // The whole result has to fit in this one MiB, because `inflate` is called once. A longer text
    // would not reach the end of the stream and would be reported as not gzip.
    std::string out(1 << 20, '\0');
    // zlib takes a pointer to bytes that may be changed but does not write to its input, so the
    // cast leaves `bytes` as it was.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // The buffer is cut to what was written; otherwise the zeros after it would make the
    // comparison with the plain page fail.
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "(not gzip)";
}

TEST_F(WebPagesTest, PagesAndTheStyleSheetGoCompressedToABrowserThatTakesItAndFormTokensNever) {
    auto client = service->client();
    client.set_decompress(false);  // the bytes as they came, and no Accept-Encoding of the client's own
    const httplib::Headers gzip = {{"Accept-Encoding", "gzip, deflate, br"}};
    // A page, the style sheet and the page for a missing address are tried, since an error's reply
    // is to be compressed as well.
    for (const char* path : {"/regler/", "/filer/stil.css", "/finnsinte"}) {
        const auto plain = client.Get(path);
        const auto packed = client.Get(path, gzip);
        ASSERT_TRUE(plain && packed) << path;
        EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip") << path;
        // The header tells caches to keep the two forms apart, so that a browser without gzip
        // isn't given the packed one. Below, the packed body must be less than half the size and
        // unpack to exactly the plain one.
        EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding") << path;
        EXPECT_LT(packed->body.size(), plain->body.size() / 2) << path;
        EXPECT_EQ(gunzipped(packed->body), plain->body) << path;
    }
    // Compressed beside what a visitor typed, a form's token would leak by the length.
    const auto form = client.Get("/getpass.asp?mail=x", gzip);
    EXPECT_FALSE(form->has_header("Content-Encoding"));
    EXPECT_NE(form->body.find("name=\"formtoken\""), std::string::npos);
    // A quality of 0 means that gzip is not accepted, so looking for the word alone would give the
    // wrong answer.
    EXPECT_FALSE(client.Get("/regler/", {{"Accept-Encoding", "gzip;q=0"}})->has_header("Content-Encoding"));
}

TEST_F(WebPagesTest, TheStyleSheetIsLinkedByTheHashOfItsContentsAndKeptForGood) {
    auto client = service->client();
    std::smatch linked;
    const std::string page = client.Get("/regler/")->body;
    // The first group is the address to fetch, and the second is the eight hex digits in it,
    // compared with the ETag below.
    ASSERT_TRUE(std::regex_search(page, linked, std::regex("href=\"(/filer/stil\\.([0-9a-f]{8})\\.css)\"")));
    const auto hashed = client.Get(linked[1].str());
    const auto plain = client.Get("/filer/stil.css");
    ASSERT_EQ(hashed->status, 200);
    EXPECT_EQ(hashed->body, plain->body);
    // New contents get a new address, so this one may be kept for 31536000 seconds, a year,
    // without asking again. The plain address stays the same when the contents change and is kept
    // for 86400 seconds, one day.
    EXPECT_EQ(hashed->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    EXPECT_EQ(plain->get_header_value("Cache-Control"), "public, max-age=86400");
    EXPECT_EQ(plain->get_header_value("ETag"), "\"" + linked[2].str() + "\"");
    // A browser that sends back the tag it was given is told that its copy still holds, without
    // the contents being sent again.
    const auto kept = client.Get("/filer/stil.css", {{"If-None-Match", plain->get_header_value("ETag")}});
    EXPECT_EQ(kept->status, 304);
    EXPECT_TRUE(kept->body.empty());
    // A hash that is not the sheet's own gets 404. Answering with the current sheet would let
    // caches keep it for a year under the wrong address.
    EXPECT_EQ(client.Get("/filer/stil.00000000.css")->status, 404);
}

}  // namespace

}  // namespace service

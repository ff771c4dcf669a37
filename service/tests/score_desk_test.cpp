// The score form from a hostile or broken client: every form gets a reply the game
// can act on, and nothing wrong is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/score_protocol.h"
#include "service/members/member_rules.h"
#include "service/scores/score_desk.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

// Feeds encoded form bodies straight into a ScoreDesk, with no HTTP between, and checks both the
// reply and what the storage holds afterwards. gtest builds the fixture anew for each test, with
// one member who may register scores. send() hands a body to the desk at the fixed time Now;
// leaderboardEntries() and suspectForms() then tell whether the form was recorded, kept for the
// operator or dropped. The tests of competition periods build a second desk over the same storage,
// so the same helpers see its effects.
constexpr ScrambleKey OtherKey = {1, 2, 3, 4, 5, 6, 7, 8};
// One hour into day 20000: Now / SecondsPerDay divides down to exactly 20000, which lets the tests
// place competition periods in whole days around it.
constexpr std::int64_t Now = 20000 * SecondsPerDay + 3600;

class ScoreDeskTest : public ::testing::Test {
protected:
    // The desk has already been constructed with settings when this runs, so the tests depend on
    // later changes to that object still reaching it. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        settings.scrambleKey = DefaultKey;
        settings.unverifiedScores = true;  // these forms come without replays
        ASSERT_TRUE(storage->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"),
                                       std::nullopt, 0));
    }

    ScoreReply send(const std::string& body) { return desk.receive(body, "127.0.0.1", Now); }
    // Counts members rather than forms, since bestScores gives one entry for a member however many
    // games were sent. The end is Now + 1 so that a score stamped Now lies inside the range.
    std::size_t leaderboardEntries() { return storage->bestScores(0, Now + 1, 100).size(); }

    // The order of these members matters: each is constructed after those it is given, and the
    // desk, which is given five of them, comes last and is destroyed first.
    SqliteDatabase database;
    std::unique_ptr<Storage> storage = openStorage(database.address());
    PasswordHasher hasher{testHashCost()};
    ServiceSettings settings;
    // Starts on day 19998, two days before Now, so forms sent through the fixture's desk fall
    // inside the competition.
    Competition competition{Now / SecondsPerDay - 2};
    ProcessReplayVerifier verifier{FROSTO_REPLAY_CHECK, 2, std::chrono::seconds(10)};
    ScoreDesk desk{*storage, hasher, settings, competition, verifier};
};

TEST_F(ScoreDeskTest, FormsThatAreNoScoreFormsAreNotUnderstoodAndStoreNothing) {
    const std::string good = GameFields().body();
    // The first name=value pair without its '&'. good.substr(f1.size()) therefore begins at the
    // '&' before the second field, and the cases below can put another f1 in front of it.
    const std::string f1 = good.substr(0, good.find('&'));
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"a field missing", good.substr(good.find('&') + 1)},
        {"a field repeated", good + "&" + f1},
        {"an unknown field", good + "&f0=00"},
        {"a field without a value sign", good + "&fc"},
        {"a replay field twice", good + "&fc=AAAA&fc=AAAA"},
        {"a replay field that is no form text", good + "&fc=AB%3D"},
        {"a replay field past its length", good + "&fc=" + std::string(MaxReplayFieldLength + 4, 'A')},
        {"oversized", good + "&" + std::string(5000, 'A')},
        {"an e-mail past 64 characters", GameFields{.email = std::string(65, 'a') + "@x.se"}.body()},
        {"a non-hex digit", "f1=ZZ" + good.substr(f1.size())},
        {"an odd number of digits", "f1=0" + good.substr(f1.size())},
        {"percent-encoded", "f1=%41%42" + good.substr(f1.size())},
        {"another game",
         [&] {
             // Edits a copy, since the other cases still need good. The pattern includes both '&'
             // so that it matches the whole value 8, and the replacement has the same six
             // characters. Were the pattern absent, replace would throw instead of sending an
             // unchanged form.
             std::string other = good;
             other.replace(other.find("&f2=8&"), 6, "&f2=9&");
             return other;
         }()},
        {"another scramble key", GameFields{.key = OtherKey}.body()},
        {"a web page", "<html><body>hej</body></html>"},
    };
    for (const auto& c : cases) {
        const ScoreReply reply = send(c.body);
        EXPECT_EQ(reply.body, std::to_string(StatusNotUnderstood)) << c.what;
        EXPECT_EQ(reply.httpStatus, 400) << c.what;
    }
    EXPECT_EQ(leaderboardEntries(), 0u);
    // Unlike the suspect forms further down, a form that is not understood is not even kept for
    // the operator.
    EXPECT_TRUE(storage->suspectForms(10).empty());
}

TEST_F(ScoreDeskTest, AMemberWhoJoinedWithAnInternationalisedDomainIsFoundInTheGamesWindows1252) {
    ASSERT_TRUE(
        storage->addMember("anna@åäö.se", emailKey("anna@åäö.se"), hasher.hash("hemligt"), std::nullopt, 0));
    // As the game sends them: "anna@åäö.se" and "Anna@ÅÄÖ.se" in Windows-1252, and the A-labels.
    int score = 250;
    // The score rises to 255, 260 and 265, so each spelling arrives as a game of its own and not
    // as a resend. The steps are of 5 because a score such as 251 is refused as implausible.
    for (const std::string email : {"anna@\xE5\xE4\xF6.se", "Anna@\xC5\xC4\xD6.se", "anna@xn--4cab6c.se"}) {
        score += 5;
        EXPECT_EQ(send(GameFields{.email = email, .score = score}.body()).body,
                  std::to_string(StatusRecorded))
            << email;
    }
    EXPECT_EQ(send(GameFields{.email = "anna@\x81.se"}.body()).body, std::to_string(StatusUnknownMember))
        << "a byte Windows-1252 leaves undefined";
    EXPECT_EQ(leaderboardEntries(), 1u);  // one member, best score once
}

TEST_F(ScoreDeskTest, SqlAndHtmlInTheEmailFindNoMember) {
    for (const std::string email :
         {"' OR '1'='1", "x@example.se'; DROP TABLE members; --", "<script>alert(1)</script>@example.se",
          "spelare@example.se\r\nBcc: x@y"}) {
        EXPECT_EQ(send(GameFields{.email = email}.body()).body, std::to_string(StatusUnknownMember)) << email;
    }
    // The member is still found and an ordinary form is still recorded, so the DROP TABLE text
    // above was handled as data.
    EXPECT_TRUE(storage->findMember("spelare@example.se").has_value());
    EXPECT_EQ(send(GameFields().body()).body, "0");
}

TEST_F(ScoreDeskTest, TheSameGameSentTwiceIsRecordedOnce) {
    EXPECT_EQ(send(GameFields().body()).body, "0");
    EXPECT_EQ(send(GameFields().body()).body, "0");
    // A better game by the same member replaces the entry on the board instead of adding one: the
    // size stays 1 and the value becomes 300.
    EXPECT_EQ(send(GameFields{.score = 300, .elapsedMs = 70000}.body()).body, "0");
    const auto board = storage->bestScores(0, Now + 1, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, 300);
}

TEST_F(ScoreDeskTest, SuspectFormsAreKeptOffTheLeaderboards) {
    GameFields disagreeing;
    std::string body = disagreeing.body();
    // Swaps only the fa field: all before "&fa=" and all from "&fb=" on is kept. The new value is
    // scrambled with the right key, so it can be read, but its 999 contradicts the score elsewhere
    // in the form. That gives "inconsistent" and not a form that is not understood.
    body = body.substr(0, body.find("&fa=")) + "&fa=" + scrambled(DefaultKey, "999spelare@example.se") +
           body.substr(body.find("&fb="));
    const struct {
        const char* what;
        std::string body;
        // A part of the stored reason, looked for anywhere in it, so the rest of the wording may
        // change.
        const char* reason;
    } cases[] = {
        {"tampered", GameFields{.score = -250}.body(), "tampered"},
        {"fa disagrees", body, "inconsistent"},
        {"far more points than the time allows", GameFields{.score = 100000, .elapsedMs = 2000}.body(),
         "implausible"},
        {"a score the game cannot give", GameFields{.score = 251}.body(), "implausible"},
        {"negative playing time", GameFields{.elapsedMs = -5}.body(), "implausible"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(send(c.body).body, std::to_string(StatusNotRecorded)) << c.what;
    }
    EXPECT_EQ(leaderboardEntries(), 0u);
    const auto kept = storage->suspectForms(10);
    ASSERT_EQ(kept.size(), std::size(cases));
    // Pairs the kept forms with the cases by position, which needs suspectForms to return them in
    // the order they were sent. The size check above must stay an ASSERT, as it keeps cases[i]
    // within the table.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NE(kept[i].reason.find(cases[i].reason), std::string::npos)
            << cases[i].what << ": " << kept[i].reason;
    }
}

TEST_F(ScoreDeskTest, OutsideTheCompetitionNothingIsRecorded) {
    // The period began CompetitionDays before today, so its last day was yesterday, and the second
    // argument, 1, lets no other follow.
    const Competition over(Now / SecondsPerDay - CompetitionDays, 1);
    ScoreDesk late(*storage, hasher, settings, over, verifier);
    EXPECT_EQ(late.receive(GameFields().body(), "127.0.0.1", Now).body, std::to_string(StatusNotRecorded));
    EXPECT_EQ(leaderboardEntries(), 0u);
}

TEST_F(ScoreDeskTest, WhenAPeriodEndsTheNextBegins) {
    // The same first day as in the test above but without the second argument: today is then the
    // first day of the next period, and the form is recorded.
    const Competition following(Now / SecondsPerDay - CompetitionDays);
    ScoreDesk next(*storage, hasher, settings, following, verifier);
    EXPECT_EQ(next.receive(GameFields().body(), "127.0.0.1", Now).body, "0");
    EXPECT_EQ(leaderboardEntries(), 1u);
}

TEST_F(ScoreDeskTest, AnUnknownBuildIsKeptForTheOperatorAndToldOfTheCurrentGame) {
    // The build in the default form is in neither entry. The other tests leave this list at its
    // default and have the same form accepted. The reply gains a second line after the status, and
    // the form is kept as suspect.
    settings.releasedBuilds = {{1, 2}, {3, 4}};
    EXPECT_EQ(send(GameFields().body()).body, "1\r\n8");
    ASSERT_EQ(storage->suspectForms(10).size(), 1u);
    EXPECT_EQ(storage->suspectForms(10)[0].reason, "unknown build");
}

}  // namespace

}  // namespace service

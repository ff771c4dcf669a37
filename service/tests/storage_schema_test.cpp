// The service makes and upgrades its own schema: a database from an earlier
// version gets the steps it lacks, one from a newer version is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "service/basics/calendar.h"
#include "service/operating/service_settings.h"
#include "service/scores/competition.h"
#include "service/storage/postgres_connection.h"
#include "service/storage/sqlite_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

// The running time follows from the score, so 400 points take 60400 ms and two calls with the same
// score describe the same game, apart from when it was recorded. `at` is in Unix seconds.
RecordedScore game(std::int64_t member, std::int32_t score, std::int64_t at) {
    RecordedScore recorded;
    recorded.memberId = member;
    recorded.report.score = score;
    recorded.report.elapsedMs = 60000 + score;
    recorded.recordedAt = at;
    return recorded;
}

// Undoes the steps after version 35, the last before guessers were held back and
// the health check wrote.
void undoStepsAfterLevels(SqlConnection& connection) {
    // Each statement is run as written on SQLite and PostgreSQL alike, so it has to be valid in
    // both. The version row is left alone here: the callers set it afterwards, each to its own
    // number. A step added to the schema later needs its undo here too, or the upgrade would meet
    // a table or column that is already there.
    for (const char* undo :
         {"DROP TABLE member_sessions", "ALTER TABLE confirmations DROP COLUMN used",
          "ALTER TABLE confirmations DROP COLUMN password_hash", "DROP TABLE game_claims",
          "ALTER TABLE scores DROP COLUMN received_at", "ALTER TABLE scores DROP COLUMN dealt",
          "DROP TABLE heartbeat", "ALTER TABLE members DROP COLUMN guessing_told_at",
          "DROP TABLE login_addresses", "DROP TABLE login_attempts"})
        connection.run(undo, {});
}

// Takes a database back to version 6: before the service's lasting values, the table of
// bests, the mail queue, the confirmed addresses, the shared flood guard, the replays,
// the all-time board, the pages' shared flood guard and the level of a verified game came.
void makeVersionSix(const SqliteDatabase& database) {
    // This opens a bare connection, because `openStorage` would upgrade the database again. The
    // connection closes when the function returns, and the callers close their own storage first
    // by ending its block.
    const auto connection = openSqliteConnection(database.address());
    undoStepsAfterLevels(*connection);
    // The order matters: SQLite refuses to drop a column that an index still uses, so the index on
    // the replay key goes before the replay columns. The version is written last, once the tables
    // have the shape it stands for.
    for (const char* undo :
         {"ALTER TABLE scores DROP COLUMN level", "DROP TABLE read_buckets", "DROP TABLE all_time_bests",
          "DROP TABLE verified_all_time_bests", "DROP INDEX scores_by_replay_key",
          "DROP TABLE verified_bests", "ALTER TABLE scores DROP COLUMN verified",
          "ALTER TABLE scores DROP COLUMN replay", "ALTER TABLE scores DROP COLUMN replay_key",
          "ALTER TABLE suspect_forms DROP COLUMN replay", "DROP TABLE lasting_values",
          "DROP TABLE daily_bests", "DROP TABLE boards_version", "DROP TABLE mail_queue",
          "DROP TABLE confirmations", "ALTER TABLE members DROP COLUMN confirmed_at",
          "ALTER TABLE members DROP COLUMN mailbox_key", "DROP TABLE form_buckets",
          "UPDATE schema_version SET version = 6"})
        connection->run(undo, {});
}

// Takes a database of either kind back to version 34, before the level a verified game reached,
// the mailed links that stay once used and the logins were kept.
void makeVersionBeforeLevels(const std::string& address) {
    // The start of the address tells the two kinds of database apart; whatever is not a PostgreSQL
    // address is opened as SQLite.
    const auto connection = address.starts_with("postgresql://") ? openPostgresConnection(address)
                                                                 : openSqliteConnection(address);
    undoStepsAfterLevels(*connection);
    // The level column is what version 35 added, so dropping it and writing 34 makes the next
    // `openStorage` run that step and the later ones. If the row kept the newest number, the
    // missing columns would not be put back.
    connection->run("ALTER TABLE scores DROP COLUMN level", {});
    connection->run("UPDATE schema_version SET version = 34", {});
}

// No replay bytes and no ticket are given, since the tests using this read back just the level and
// the verified mark. Each caller passes a key of its own.
ScoreReplay verifiedAt(std::int32_t level, const std::string& key) {
    return {.verified = true, .file = "", .key = key, .level = level, .ticket = ""};
}

// The parameter is the name of the kind of database, handed to `makeDatabase` and used again as
// the last part of the test's name.
class OlderDatabaseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OlderDatabaseTest, ItsScoresStayOnTheBoardsWithAnEmptyLevelAndNewOnesShowTheirs) {
    const auto database = makeDatabase(GetParam());
    ASSERT_TRUE(database->ready());
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Scores are placed within the last minute before the present rather than on a fixed day,
    // because the service started further down reads the real clock.
    const std::int64_t now =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
    {
        // The storage lives in a block of its own so that its connection is closed before the
        // schema is changed beneath it.
        const auto storage = openStorage(database->address());
        const auto old =
            storage->addMember("gammal@example.se", "gammal@example.se", "hash", std::nullopt, 0);
        const auto star = storage->addMember("b@example.se", "b@example.se", "hash", std::nullopt, 0);
        storage->recordScore(game(*old, 400, now - 60), verifiedAt(3, "gammal"));
        storage->recordScore(game(*star, 300, now - 50));  // unverified: no level ever
    }
    makeVersionBeforeLevels(database->address());
    {
        const auto storage = openStorage(database->address());
        // Without a second argument the board takes unverified scores too, so both old members are
        // on it: 400 first, then 300.
        const auto before = storage->allTimeBests(10);
        ASSERT_EQ(before.size(), 2u);
        EXPECT_EQ(before[0].value, 400);
        EXPECT_TRUE(before[0].verified);
        // The score was recorded with level 3, but that went with the dropped column. The upgrade
        // can't know it, and 0 stands for "not known".
        EXPECT_EQ(before[0].level, 0) << "the level of a score from before is not known";
        EXPECT_EQ(before[1].level, 0);
        const auto fresh = storage->addMember("ny@example.se", "ny@example.se", "hash", std::nullopt, 0);
        storage->recordScore(game(*fresh, 200, now - 40), verifiedAt(2, "ny"));
        // The boards of whole days and those of any span read the level alike.
        for (const auto& board :
             {storage->bestScores(0, (now / SecondsPerDay + 1) * SecondsPerDay, 10, false),
              storage->bestScores(0, now + 1, 10, false), storage->allTimeBests(10, false)}) {
            // With unverified scores left out, the 300 is gone and two remain: the old 400 with
            // level 0 and the new 200 with level 2. The first span ends at the midnight after
            // `now`: for 1700000000 that is (19675 + 1) * 86400 = 1700006400. The second ends at
            // `now + 1`, as a rule in the middle of a day.
            ASSERT_EQ(board.size(), 2u);
            EXPECT_EQ(board[0].level, 0);
            EXPECT_EQ(board[1].value, 200);
            EXPECT_EQ(board[1].level, 2);
        }
    }
    // The competition began three days ago, so the scores just recorded fall after its start. The
    // service opens the database once the test's own storage is closed.
    const ServiceProcess service(
        {{"FROSTO_SERVICE_DATABASE", database->address()},
         {"FROSTO_COMPETITION_START", dayText(today.time_since_epoch().count() - 3)}});
    ASSERT_NE(service.port(), 0) << service.log();
    auto client = service.client();
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    // If the heading is missing, `find` gives npos and `substr` throws, which fails the test here
    // rather than in the long pattern below.
    const std::string allTime = page->body.substr(page->body.find("Alla tiders topplista"));
    const std::string day = "</td><td data-rubrik=\"datum\">20[0-9]{2}-[01][0-9]-[0-3][0-9]</td></tr>\n";
    // A verified score is followed by a degree sign and an unverified one by a star, which the
    // pattern has to escape. Level 0 gives an empty cell, and the new score shows its 2. Names are
    // shortened: "gammal" becomes "gam…l", while "b" and "ny" keep one letter.
    EXPECT_TRUE(std::regex_search(
        allTime,
        std::regex(
            "<thead><tr><th>Plats</th><th>Medlem</th><th>Poäng</th><th>bana</th><th>Datum</th></tr></thead>\n<tbody>\n"
            "<tr><td>1</td><td>gam…l@example.se</td><td>400°</td><td data-rubrik=\"bana\">" +
            day + "<tr><td>2</td><td>b…@example.se</td><td>300\\*</td><td data-rubrik=\"bana\">" + day +
            "<tr><td>3</td><td>n…@example.se</td><td>200°</td><td data-rubrik=\"bana\">2" + day)))
        << allTime;
}

// The name of the database ends the test's name, as in `Databases/OlderDatabaseTest.…/SQLite`, so
// one kind can be picked with a filter. GoogleTest allows letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Databases, OlderDatabaseTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

TEST(StorageSchemaTest, AnOlderDatabaseIsUpgradedAndKeepsItsMembersAndScores) {
    SqliteDatabase database;
    // A multiple of `SecondsPerDay` is the start of a day, so `day + SecondsPerDay` is exactly the
    // next midnight and the spans below cover whole days.
    const std::int64_t day = 20000 * SecondsPerDay;
    {
        const auto storage = openStorage(database.address());
        const auto a = storage->addMember("a@example.se", "a@example.se", "hash", std::nullopt, 0);
        const auto b = storage->addMember("b@example.se", "b@example.se", "hash", std::nullopt, 0);
        storage->recordScore(game(*a, 300, day + 10));
        storage->recordScore(game(*a, 500, day + 20));
        storage->recordScore(game(*b, 500, day + 30));
        storage->recordScore(game(*b, 900, day + SecondsPerDay + 5));
    }
    makeVersionSix(database);
    const auto storage = openStorage(database.address());
    // The table of lasting values was dropped, so the upgraded one has no start day, and the value
    // passed in comes back.
    EXPECT_EQ(storage->lastingValue("competition_start", "2025-01-01"), "2025-01-01");
    EXPECT_TRUE(storage->findMember("a@example.se").has_value());
    // The boards read from the table of bests made from the scores kept: the first to
    // reach a score comes first.
    const auto firstDay = storage->bestScores(day, day + SecondsPerDay, 10);
    // On the first day a has 300 and 500 and b has 500. One row per member remains, and a's 500 at
    // `day + 20` stands before b's at `day + 30`.
    ASSERT_EQ(firstDay.size(), 2u);
    EXPECT_EQ(firstDay[0].email, "a@example.se");
    EXPECT_EQ(firstDay[0].value, 500);
    EXPECT_EQ(firstDay[1].value, 500);
    const auto bothDays = storage->bestScores(day, day + 2 * SecondsPerDay, 10);
    ASSERT_EQ(bothDays.size(), 2u);
    EXPECT_EQ(bothDays[0].email, "b@example.se");
    EXPECT_EQ(bothDays[0].value, 900);
    // The same as every score read one by one.
    const auto fromEveryScore = storage->bestScores(day, day + 2 * SecondsPerDay + 1, 10);
    ASSERT_EQ(fromEveryScore.size(), 2u);
    EXPECT_EQ(fromEveryScore[0].value, 900);
    EXPECT_EQ(fromEveryScore[1].email, "a@example.se");
    // Scores from before replays are unverified: on the boards only when those are let on.
    EXPECT_FALSE(bothDays[0].verified);
    EXPECT_EQ(bothDays[0].replayId, 0);
    // The verified column was dropped and made anew, so no score here counts as verified, and both
    // ways of reading the board give nothing.
    EXPECT_TRUE(storage->bestScores(day, day + 2 * SecondsPerDay, 10, false).empty());
    EXPECT_TRUE(storage->bestScores(day, day + 2 * SecondsPerDay + 1, 10, false).empty());
    const auto allTime = storage->allTimeBests(10);
    ASSERT_EQ(allTime.size(), 2u);
    EXPECT_EQ(allTime[0].email, "b@example.se");
    EXPECT_EQ(allTime[0].value, 900);
    EXPECT_EQ(allTime[1].value, 500);
    // The time is that of the score itself, not of the upgrade that built the table.
    EXPECT_EQ(allTime[1].at, day + 20);
    EXPECT_TRUE(storage->allTimeBests(10, false).empty());
}

TEST(StorageSchemaTest, TheAllTimeBoardKeepsEachMembersBestEverAndTheFirstToReachIt) {
    SqliteDatabase database;
    const auto storage = openStorage(database.address());
    const auto a = storage->addMember("a@example.se", "a@example.se", "hash", std::nullopt, 0);
    const auto b = storage->addMember("b@example.se", "b@example.se", "hash", std::nullopt, 0);
    const std::int64_t day = 20000 * SecondsPerDay;
    // The two scores recorded without this argument count as unverified.
    ScoreReplay verified;
    verified.verified = true;
    storage->recordScore(game(*a, 300, day), verified);
    storage->recordScore(game(*b, 300, day + 1), verified);         // the same score, later
    storage->recordScore(game(*a, 200, day + 2 * SecondsPerDay));   // the best of its day, not of all time
    storage->recordScore(game(*b, 700, day + 40 * SecondsPerDay));  // unverified, long after any period
    const auto everyScore = storage->allTimeBests(10);
    ASSERT_EQ(everyScore.size(), 2u);
    // With unverified scores let on, b's 700 leads and a follows with 300; a's later 200 changes
    // nothing.
    EXPECT_EQ(everyScore[0].email, "b@example.se");
    EXPECT_FALSE(everyScore[0].verified);
    EXPECT_EQ(everyScore[1].value, 300);
    const auto verifiedOnly = storage->allTimeBests(10, false);
    // b's unverified 700 has not replaced the verified 300, so a member has two bests ever, one
    // for each kind of board. Both stand at 300 here, and a, who got there a second earlier, is
    // first.
    ASSERT_EQ(verifiedOnly.size(), 2u);
    EXPECT_EQ(verifiedOnly[0].email, "a@example.se");
    EXPECT_EQ(verifiedOnly[0].value, 300);
    EXPECT_EQ(verifiedOnly[0].at, day);
    EXPECT_EQ(verifiedOnly[1].email, "b@example.se");
    EXPECT_EQ(verifiedOnly[1].value, 300);
    // Ending the membership takes the member's row off the all-time board at once, without a new
    // score to set it off.
    storage->endMembership(*a);
    const auto left = storage->allTimeBests(10, false);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].email, "b@example.se");
}

TEST(StorageSchemaTest, TheMembersOfAnOlderDatabaseAreConfirmedAndTheirRecruitsCountedByMailbox) {
    SqliteDatabase database;
    {
        const auto storage = openStorage(database.address());
        const auto recruiter =
            storage->addMember("Tipsare@example.se", "tipsare@example.se", "hash", std::nullopt, 0);
        // Three members join at time 10, inside the span 0 to 100 asked for below. The first two
        // addresses differ in their "+" part alone and belong to one mailbox.
        for (const char* email : {"a+1@example.se", "a+2@example.se", "b@example.se"})
            storage->addMember(email, email, "hash", recruiter, 10);
    }
    // This drops the columns for the confirmation and the mailbox, so the upgrade has to fill both
    // from the members it finds.
    makeVersionSix(database);
    const auto storage = openStorage(database.address());
    const auto member = storage->findMember("a+1@example.se");
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->confirmed);
    const auto recruiters = storage->topRecruiters(0, 100, 10);
    ASSERT_EQ(recruiters.size(), 1u);
    EXPECT_EQ(recruiters[0].email, "Tipsare@example.se");
    // Two mailboxes, a and b, make two recruits although three members name this recruiter.
    EXPECT_EQ(recruiters[0].value, 2);
}

TEST(StorageSchemaTest, TheBoardsVersionMovesWhenABestOfTheDayIsRaised) {
    SqliteDatabase database;
    const auto storage = openStorage(database.address());
    const auto a = storage->addMember("a@example.se", "a@example.se", "hash", std::nullopt, 0);
    const std::int64_t day = 20000 * SecondsPerDay;
    // The checks count from this value, since a new database need not begin at any given number.
    const std::int64_t start = storage->boardsVersion();
    storage->recordScore(game(*a, 300, day));
    EXPECT_EQ(storage->boardsVersion(), start + 1);
    storage->recordScore(game(*a, 200, day + 1));  // not a best
    storage->recordScore(game(*a, 300, day + 2));  // the same game again
    // The version stands still for scores that leave the boards as they were: a lower one, and one
    // that equals the best of the day.
    EXPECT_EQ(storage->boardsVersion(), start + 1);
    // 100 is lower than yesterday's 300 but is the best of its own day, so the version moves. A
    // new recruit moves it as well, because the recruiters have a board too.
    storage->recordScore(game(*a, 100, day + SecondsPerDay));  // the next day's first
    EXPECT_EQ(storage->boardsVersion(), start + 2);
    storage->addMember("b@example.se", "b@example.se", "hash", *a, day);  // a recruit
    EXPECT_EQ(storage->boardsVersion(), start + 3);
}

TEST(StorageSchemaTest, ADatabaseOfANewerServiceIsRefused) {
    SqliteDatabase database;
    // The storage made here is dropped at once; it is opened just to create the schema whose
    // version the next line overwrites.
    openStorage(database.address());
    openSqliteConnection(database.address())->run("UPDATE schema_version SET version = 1000", {});
    try {
        openStorage(database.address());
        // `FAIL` returns from the test without throwing, so it can't be caught below. An exception
        // of a type not derived from `std::runtime_error` would also fail the test.
        FAIL() << "a newer schema was taken";
    } catch (const std::runtime_error& problem) {
        EXPECT_STREQ(problem.what(), "the database was made by a newer version of the service");
    }
}

}  // namespace

}  // namespace service

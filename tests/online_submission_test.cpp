// Score submissions through the real HTTP module to a score server on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "online/http_library.h"
#include "online/score_record.h"
#include "online/score_reply.h"
#include "platform/headless/headless.h"
#include "platform/http/curl_module.h"
#include "tests/fresh_start.h"
#include "tests/online_test_support.h"
#include "tests/process_environment.h"
#include "tests/support/child_process.h"
#include "tests/support/score_server.h"

namespace {

using onlinetest::ScopedSetting;
using onlinetest::ScopedVariable;

const std::string ExecutableBytes = "stand-in for the game's executable";
// Belongs to the exact bytes above: change them and this must be computed anew. The expected
// length needs no such care, being taken from size().
constexpr std::uint32_t ExecutableFingerprint = 0xd7fd2485u;

// A server that is sure not to be there: the port of one that has just closed.
std::uint16_t closedPort() {
    support::ScoreServer gone;
    return gone.port();
}

// Each test fills the global scoreRecord, submits it, and then looks both at what the server
// received and at what submitScore wrote back into the record. The settings must name the server's
// port before the first submission, which SetUp sees to.
class SubmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        // The timeouts belong to the module and not to the fixture. The silent-server test
        // shortens them, so they are set back before each test.
        curlmodule::setTimeouts(curlmodule::ConnectTimeoutMs, curlmodule::TotalTimeoutMs);
        pointAt(server.port());
        headless::setExecutablePath(executable.path());
    }

    void pointAt(std::uint16_t port) {
        // The old setting must go before the new one is made. Assignment alone would build the new
        // one first, and the old one's destructor would then put back the value from before it,
        // wiping out the new port.
        service.reset();
        service = std::make_unique<ScopedSetting>("FROSTO_SERVICE_HOST",
                                                  ("127.0.0.1:" + std::to_string(port)).c_str());
        // Changing the variable is not enough: the settings have to be loaded again for the new
        // address to be used.
        ASSERT_TRUE(onlinetest::reloadSettings());
    }

    // Sets these four fields and no others. Status, versionGameId and tampered keep what an
    // earlier step left, so a test that needs them sets them after this call. Both texts must fit
    // the record's arrays with their closing zero.
    static void fillRecord(const char* email = "spelare@example.se", const char* password = "hemligt",
                           int score = 1234) {
        std::strcpy(scoreRecord.email, email);
        std::strcpy(scoreRecord.password, password);
        scoreRecord.score = score;
        scoreRecord.elapsedMs = 98765;
    }

    // The form of the one request received, every field but f2 unscrambled.
    std::vector<std::pair<std::string, std::string>> receivedForm() {
        const auto requests = server.requests();
        // An ASSERT cannot be used in a function that returns a value. With no request the form
        // comes back empty, and the callers stop at their own check for 11 fields.
        EXPECT_EQ(requests.size(), 1u);
        if (requests.empty()) return {};
        auto fields = onlinetest::formFields(requests.back().body);
        for (auto& [name, value] : fields) {
            // Uses the key in the settings now loaded, so the key must not change between the
            // submission and this call.
            if (name != "f2") value = onlinetest::unscramble(value);
        }
        return fields;
    }

    support::ScoreServer server;
    onlinetest::TemporaryFile executable{"frosto-executable", ExecutableBytes};
    ScopedVariable noProxy{"no_proxy", "127.0.0.1"};
    // Empty until SetUp, since the port is known only once the server exists. Declared last, it is
    // destroyed first, so the variable is restored while the server is still there.
    std::unique_ptr<ScopedSetting> service;
};

// What this process's descriptors lead to.
std::vector<std::string> openDescriptors() {
    std::vector<std::string> targets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The error code keeps a descriptor that cannot be read from throwing; it then yields an
        // empty string.
        targets.push_back(std::filesystem::read_symlink(entry.path(), error).string());
    }
    return targets;
}

// The programs a test starts beside a score server (the game, a browser)
// inherit none of its sockets and pipes.
TEST(ScoreServer, ProgramsStartedBesideItInheritNoneOfItsDescriptors) {
    // Must be taken before the server is made: what is new in the second listing is then the
    // server's. Targets are compared instead of descriptor numbers, because the numbers mean
    // nothing in another process.
    const std::vector<std::string> before = openDescriptors();
    const support::ScoreServer server;
    std::vector<std::string> its;
    for (const std::string& target : openDescriptors()) {
        // Sockets and pipes read as "socket:[n]" and "pipe:[n]". The colon leaves out the
        // directory that the listing itself holds open, which is also new.
        if (std::find(before.begin(), before.end(), target) == before.end() &&
            target.find(':') != std::string::npos)
            its.push_back(target);
    }
    ASSERT_GE(its.size(), 2u);  // the listener and the wake-up pipe
    // The shell prints what each of its own descriptors leads to. The number stands in brackets,
    // so a search for one target cannot match part of a longer number.
    const std::string theirs =
        support::runAndCapture({"sh", "-c", "for fd in /proc/self/fd/*; do readlink \"$fd\"; done"},
                               support::environmentWith({}), std::chrono::seconds(10));
    // Without this, a shell that printed nothing would pass the loop below.
    ASSERT_NE(theirs.find("pipe:"), std::string::npos) << theirs;  // its own output, at least
    for (const std::string& target : its) EXPECT_EQ(theirs.find(target), std::string::npos) << target;
}

TEST_F(SubmissionTest, PostsTheFormFieldByFieldInItsOrder) {
    fillRecord("spelare@example.se", "hemligt", 1234);
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::Accepted);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/r0002.asp");
    EXPECT_EQ(requests[0].headers.at("user-agent"), "DeroZide");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].headers.at("host"), "127.0.0.1:" + std::to_string(server.port()));

    const auto fields = receivedForm();
    // Must stop the test on a mismatch, since the loop and the indexes below rely on exactly 11
    // fields.
    ASSERT_EQ(fields.size(), 11u);
    const char* names[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "fa", "fb"};
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].first, names[i]);
    EXPECT_EQ(fields[0].second, "spelare@example.se");
    EXPECT_EQ(fields[1].second, "8");  // the game id goes plain
    EXPECT_EQ(fields[2].second, "hemligt");
    EXPECT_EQ(fields[3].second, "1234");
    EXPECT_EQ(fields[4].second, "98765");
    // The count depends on the machine's speed, so no exact value can be expected.
    EXPECT_GT(std::stoi(fields[5].second), 0);   // readings of the clock in two seconds
    EXPECT_EQ(fields[6].second, "CPU UNKNOWN");  // 8664 is not in the table
    EXPECT_EQ(fields[7].second, std::to_string(ExecutableFingerprint));
    EXPECT_EQ(fields[8].second, std::to_string(ExecutableBytes.size()));
    // The score in decimal with the address straight after it, no separator between.
    EXPECT_EQ(fields[9].second, "1234spelare@example.se");
    // The executable's length plus the score: 34 + 1234 = 1268.
    EXPECT_EQ(fields[10].second, std::to_string(ExecutableBytes.size() + 1234));
    // Scrambled values are hexadecimal only: nothing in them can split the form.
    const std::string& body = requests[0].body;
    // Lower-case f, a and b are let through for the field names f1 to fb; a lower-case c, d or e
    // in a value would fail.
    EXPECT_EQ(body.find_first_not_of("0123456789ABCDEFfab&="), std::string::npos) << body;
}

TEST_F(SubmissionTest, TypedBytesArriveExactlyAsTyped) {
    // Sent bare, & and = would split the form, while + and %20 would be decoded to spaces. The
    // bytes E5 and F6 are not valid UTF-8 here, so a conversion on the way would show. When
    // editing, note that a hex digit right after \xE5 would become part of the escape.
    fillRecord("\xE5sa&b=c@ex%20.se", "l\xF6s en+&", 5);
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::Accepted);
    const auto fields = receivedForm();
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[0].second, "\xE5sa&b=c@ex%20.se");
    EXPECT_EQ(fields[2].second, "l\xF6s en+&");
    EXPECT_EQ(fields[9].second, "5\xE5sa&b=c@ex%20.se");
}

TEST_F(SubmissionTest, ATamperedScoreGoesNegated) {
    fillRecord("spelare@example.se", "hemligt", 250);
    // Set after fillRecord, which does not touch it.
    scoreRecord.tampered = 1;
    submitScore(scoreRecord);
    // The record itself is changed, and the three fields built from the score, f4, fa and fb, all
    // carry the negative value.
    EXPECT_EQ(scoreRecord.score, -250);
    const auto fields = receivedForm();
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[3].second, "-250");
    EXPECT_EQ(fields[9].second, "-250spelare@example.se");
    // The cast comes first because size() is unsigned: 34 - 250 must give -216, not wrap round to
    // a huge number.
    EXPECT_EQ(fields[10].second, std::to_string(static_cast<int>(ExecutableBytes.size()) - 250));
}

TEST_F(SubmissionTest, AnUnreadableExecutableSendsZeroFingerprintAndCount) {
    // Replaces the path from SetUp. The submission still goes out, and the last field becomes 0 +
    // 700.
    headless::setExecutablePath("/nonexistent/frosto");
    fillRecord("spelare@example.se", "hemligt", 700);
    submitScore(scoreRecord);
    const auto fields = receivedForm();
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[7].second, "0");
    EXPECT_EQ(fields[8].second, "0");
    EXPECT_EQ(fields[10].second, "700");
}

TEST_F(SubmissionTest, TheServicesAnswerSetsStatusAndVersionGameId) {
    using enum SubmitResult;
    struct Case {
        const char* reply;
        SubmitResult returned;
        std::int32_t status;
        std::int32_t versionGameId;
    } const cases[] = {
        {"0", Accepted, 0, 0},
        {"1", NotAccepted, 1, 0},
        {"-1", NotAccepted, -1, 0},
        {"2", NotAccepted, 2, 0},
        {"3", NotAccepted, 3, 0},
        {"0\n8", Accepted, 0, 8},
        {"2\r\n5\r\n", NotAccepted, 2, 5},
        {"0\r\n8\r\n", Accepted, 0, 8},
        {"+4", NotAccepted, 4, 0},
    };
    for (const auto& c : cases) {
        server.setReply(c.reply);
        // The record is reused without clearing versionGameId. After "0\r\n8\r\n" has left 8, the
        // reply "+4" must bring it back to 0, so an answer without a second number overwrites the
        // old value.
        fillRecord();
        EXPECT_EQ(submitScore(scoreRecord), c.returned) << c.reply;
        EXPECT_EQ(scoreRecord.status, c.status) << c.reply;
        EXPECT_EQ(scoreRecord.versionGameId, c.versionGameId) << c.reply;
        EXPECT_TRUE(scoreRecord.answered) << c.reply;
    }
}

TEST_F(SubmissionTest, AReplyThatIsNotTheServicesAnswerFailsAndKeepsTheVersionGameId) {
    struct Case {
        // A std::string with an explicit length, because a reply may contain a zero byte. The
        // literal that starts with one is written in two halves so that the digit 0 after it is
        // not read as part of the octal escape.
        std::string reply;
        int httpStatus;
        std::string message;
    } const cases[] = {
        {"<html><body>Logga in p\xE5 n\xE4tet</body></html>", 200,
         "<html><body>Logga in p\xE5 n\xE4tet</body></html>"},
        {std::string("\0"
                     "0\n8",
                     4),
         200, ""},  // a leading zero byte ends the text at once
        {"", 200, ""},
        {"", 204, ""},
        {"- 5", 200, "- 5"},
        {"0", 500, "HTTP-status 500"},
        {"0\n8", 404, "HTTP-status 404"},
        {"0", 301, "HTTP-status 301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + " / " + std::to_string(c.httpStatus));
        server.setReply(c.reply, c.httpStatus);
        fillRecord();
        // Set again for each case. Had the body of the 404 reply been parsed, its "0\n8" would
        // have turned this into 8.
        scoreRecord.versionGameId = 6;
        EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotAccepted);
        EXPECT_EQ(scoreRecord.status, StatusForeignReply);
        // For 301, 404 and 500 the message names the HTTP status instead of the body, even when
        // the body is a valid answer. An empty 204 reply gives an empty message, as an empty 200
        // does.
        EXPECT_EQ(scoreRecord.message, c.message);
        EXPECT_EQ(scoreRecord.versionGameId, 6);
        EXPECT_FALSE(scoreRecord.answered);
    }
}

TEST_F(SubmissionTest, ARedirectIsNotFollowed) {
    support::ScoreServer elsewhere;
    ASSERT_NE(elsewhere.port(), 0);
    const std::string target = "http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/r0002.asp";
    // A client that follows a 302 commonly repeats the request as a GET, while a 307 asks for the
    // same POST again, body included. Either would show up at the second server.
    for (const int redirect : {302, 307}) {
        server.setReply("0", redirect, "Location: " + target + "\r\n");
        fillRecord();
        EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotAccepted) << redirect;
        EXPECT_EQ(scoreRecord.status, StatusForeignReply) << redirect;
    }
    // One request for each redirect, with no retry.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(SubmissionTest, ReadsTheReplyOnceUpTo16383Bytes) {
    // The line feed before the 9 is the 16383rd byte: read one byte more and 9 would be the version.
    server.setReply("0" + std::string(16381, ' ') + "\n9");
    fillRecord();
    submitScore(scoreRecord);
    EXPECT_EQ(scoreRecord.status, 0);
    EXPECT_EQ(scoreRecord.versionGameId, 0);

    // This reply is 100003 bytes long. The numbers at its front still count although the rest is
    // far more than is read, and the message is cut to 255 characters.
    server.setReply("2\n4" + std::string(100000, 'x'));
    submitScore(scoreRecord);
    EXPECT_EQ(scoreRecord.status, 2);
    EXPECT_EQ(scoreRecord.versionGameId, 4);
    EXPECT_EQ(std::strlen(scoreRecord.message), 255u);
}

TEST_F(SubmissionTest, AClosedPortEndsOnTheErrorPathAndKeepsTheVersionGameId) {
    server.setReply("0\n8");
    fillRecord();
    submitScore(scoreRecord);
    // Makes sure there is a value to lose before the failing attempt below.
    ASSERT_EQ(scoreRecord.versionGameId, 8);

    pointAt(closedPort());
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotAccepted);
    EXPECT_EQ(scoreRecord.status, 12007);  // could not connect
    EXPECT_GT(std::strlen(scoreRecord.message), 0u);
    EXPECT_EQ(scoreRecord.versionGameId, 8);
}

TEST_F(SubmissionTest, ASilentServerEndsOnTheErrorPathWithinTheBound) {
    // Half a second to connect and 1.5 seconds in all. The connection succeeds, so it is the total
    // that ends the wait.
    curlmodule::setTimeouts(500, 1500);
    server.setSilent(true);
    fillRecord();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotAccepted);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(scoreRecord.status, 12028);  // timed out
    // The request did arrive, so the time ran out waiting for the reply and not while connecting.
    EXPECT_EQ(server.requests().size(), 1u);
    // Generous: the bound is 1.5 s; without one this would never return.
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST_F(SubmissionTest, TheMissingLibrarySendsNothing) {
    headless::hideLibrary("WinINet");
    fillRecord();
    scoreRecord.versionGameId = 5;
    // The returned value is what tells this from an answer: status -1 can also come from the
    // service, which then gives NotAccepted.
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotSent);
    EXPECT_EQ(scoreRecord.status, -1);
    EXPECT_STREQ(scoreRecord.message, "Kunde inte hitta WinInet.dll");
    EXPECT_EQ(scoreRecord.versionGameId, 5);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SubmissionTest, LoadsTheLibraryOnceAndAgainAfterAFailedLoad) {
    headless::hideLibrary("WinINet");
    fillRecord();
    submitScore(scoreRecord);
    // The failed attempt counts as a load too.
    EXPECT_EQ(headless::libraryLoads(), 1);

    headless::reset();  // the library is there again
    // The path is given again after the reset, before the next submission reads the executable.
    headless::setExecutablePath(executable.path());
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::Accepted);
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::Accepted);
    EXPECT_EQ(headless::libraryLoads(), 1);  // once more, for both attempts
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(SubmissionTest, EachMissingFunctionGivesItsMessageAndSendsNothing) {
    const char* functions[] = {
        "InternetOpenA",    "InternetConnectA", "InternetReadFile",    "InternetGetLastResponseInfoA",
        "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle", "HttpQueryInfoA"};
    for (const char* missing : functions) {
        startFresh();
        // Hands out the curl module's own functions except the one under test. The name is
        // captured by value, so the lookup does not depend on the loop variable.
        headless::addLibrary("WinINet", [missing](const char* name) -> void* {
            return std::strcmp(name, missing) == 0 ? nullptr : curlmodule::find(curlmodule::open(), name);
        });
        fillRecord();
        EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotSent) << missing;
        EXPECT_EQ(scoreRecord.status, -1) << missing;
        EXPECT_EQ(std::string(scoreRecord.message),
                  std::string("Kunde inte hitta funktionen ") + missing + " i WinInet.dll");
    }
    EXPECT_TRUE(server.requests().empty());
}

// A module whose send fails without telling why.
int failingSend(platform::http::Handle, const char*, std::uint32_t, const void*, std::uint32_t) {
    return 0;
}
// Succeeds but has nothing to tell: error number 0, an empty text and length 0.
int noResponseInfo(std::uint32_t* error, char* buffer, std::uint32_t* length) {
    *error = 0;
    buffer[0] = '\0';
    *length = 0;
    return 1;
}

TEST_F(SubmissionTest, AFailureWithoutAnErrorNumberNeverReadsAsRegistered) {
    // Two functions are replaced and the rest are the real ones, so the attempt gets as far as
    // sending before it fails.
    headless::addLibrary("WinINet", [](const char* name) -> void* {
        if (std::strcmp(name, "HttpSendRequestA") == 0) return reinterpret_cast<void*>(&failingSend);
        if (std::strcmp(name, "InternetGetLastResponseInfoA") == 0)
            return reinterpret_cast<void*>(&noResponseInfo);
        return curlmodule::find(curlmodule::open(), name);
    });
    fillRecord();
    EXPECT_EQ(submitScore(scoreRecord), SubmitResult::NotAccepted);
    // Error number 0 copied straight into the status would look like the service's accepting
    // answer, so the failure has to be given another value. The status 1 is also one the service
    // sends.
    EXPECT_NE(scoreRecord.status, 0);
    EXPECT_NE(scoreRecord.status, 1);
}

}  // namespace

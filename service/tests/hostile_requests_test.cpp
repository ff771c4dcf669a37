// What the open internet sends to any address: broken, cut-off, oversized and
// foreign requests. Each is answered with a refusal or closed, and the same
// service process goes on answering pages and the game's score form.
#include <gtest/gtest.h>

#include <random>

#include "protocol/score_protocol.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

struct HostileRequest {
    const char* what;
    std::string bytes;
    // The statuses it may be answered with; none: it is closed without an answer.
    std::vector<int> statuses;
    bool endSending = true;  // the client sends nothing more (else it falls silent, connection open)
    bool twoRequests = false;
};

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// The first bytes a browser sends when "https://" is typed before a plain HTTP address.
std::string tlsClientHello() {
    return std::string("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03", 11) + randomBytes(32, 7) +
           std::string("\x00\x00\x20\xc0\x2b\xc0\x2f\x00\x9e", 9) + randomBytes(120, 8);
}

std::vector<HostileRequest> hostileRequests() {
    const std::string form = GameFields{}.body();
    const std::string formHead =
        "POST /r0002.asp HTTP/1.1\r\nHost: frosto\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    return {
        {"a request line of one word", "GARBAGE\r\n\r\n", {400}},
        {"an unknown method", "FROB / HTTP/1.1\r\nHost: frosto\r\n\r\n", {404, 405, 400}},
        {"a method of control bytes", "G\x01T / HTTP/1.1\r\n\r\n", {400}},
        {"one byte, then nothing", "G", {}},
        {"HTTP/0.9", "GET /\r\n", {400}},
        {"HTTP/9.9", "GET / HTTP/9.9\r\nHost: frosto\r\n\r\n", {505, 400}},
        {"a TLS ClientHello", tlsClientHello(), {400}},
        {"random bytes", randomBytes(3000, 1), {400}},
        {"random bytes after a request line", "GET / HTTP/1.1\r\n" + randomBytes(500, 2), {400}},
        {"a header cut off", "GET / HTTP/1.1\r\nHost: fro", {}},
        {"a form cut off", formHead + "Content-Length: 400\r\n\r\n" + form.substr(0, 100), {}},
        {"a header over the limit",
         "GET / HTTP/1.1\r\nCookie: " + std::string(10000, 'a') + "\r\n\r\n",
         {431}},
        {"a target over the limit", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", {431, 414, 400}},
        {"a body over the limit",
         formHead + "Content-Length: " + std::to_string(MaxFormBodyOnTheWire + 1) + "\r\n\r\n" +
             std::string(20000, 'a'),
         {413}},
        // Only the score form's body may be as long as a replay.
        {"a page's body over its limit",
         "POST /registrera/ HTTP/1.1\r\nHost: frosto\r\nContent-Length: 100000\r\n\r\n" +
             std::string(20000, 'a'),
         {413}},
        {"a Content-Length that is no number", formHead + "Content-Length: abc\r\n\r\n" + form, {400}},
        {"a negative Content-Length", formHead + "Content-Length: -5\r\n\r\n" + form, {400}},
        {"two Content-Lengths that differ",
         formHead + "Content-Length: 5\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form,
         {400}},
        {"a Content-Length with a Transfer-Encoding",
         formHead + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nf1=ab\r\n0\r\n\r\n",
         {400}},
        {"a broken chunk", formHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\nf1=ab\r\n0\r\n\r\n", {400}},
        {"a chunk longer than it says",
         formHead + "Transfer-Encoding: chunked\r\n\r\n2\r\nf1=ab\r\n0\r\n\r\n",
         {400}},
        {"a NUL byte in the target", std::string("GET /\0x HTTP/1.1\r\nHost: frosto\r\n\r\n", 34), {400}},
        {"a control byte in a header", "GET / HTTP/1.1\r\nHost: fro\x7fsto\r\n\r\n", {400, 200}},
        {"a header with no colon", "GET / HTTP/1.1\r\nHost frosto\r\n\r\n", {400}},
        {"bare line feeds", "GET / HTTP/1.1\nHost: frosto\n\n", {400, 200}},
        {"Expect: 100-continue, then silence",
         formHead + "Expect: 100-continue\r\nContent-Length: 300\r\n\r\n",
         {100},
         false},
        {"pipelined requests",
         "GET / HTTP/1.1\r\nHost: frosto\r\n\r\nGET /regler/ HTTP/1.1\r\nHost: frosto\r\n\r\n",
         {200},
         true,
         true},
        {"an upgrade to a web socket",
         "GET / HTTP/1.1\r\nHost: frosto\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
         {200, 400}},
    };
}

// The status of every answer in what the service sent.
std::vector<int> statusesIn(const std::string& received) {
    std::vector<int> statuses;
    for (std::size_t at = received.find("HTTP/1.1 "); at != std::string::npos;
         at = received.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::atoi(received.c_str() + at + 9));
    return statuses;
}

TEST(HostileRequestsTest, EachIsRefusedOrClosedAndTheServiceGoesOn) {
    SqliteDatabase database;
    const PasswordHasher hasher(testHashCost());
    openStorage(database.address())
        ->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"), std::nullopt, 0);
    TempFolder logFolder;
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_REQUEST_SECONDS", "1"},
                            {"FROSTO_SERVICE_READ_RATE", "100000"},
                            {"FROSTO_SERVICE_ACCESS_LOG", (logFolder.path() / "access.log").string()}});
    ASSERT_NE(service.port(), 0) << service.log();

    for (const HostileRequest& hostile : hostileRequests()) {
        SCOPED_TRACE(hostile.what);
        RawConnection connection(service.port());
        ASSERT_TRUE(connection.connected());
        connection.send(hostile.bytes);
        if (hostile.endSending) connection.endSending();
        const std::string received = connection.receiveUntilClosed(5s);
        ASSERT_TRUE(connection.closedWithin(0ms)) << "still open after 5 s";
        for (const int status : statusesIn(received))
            EXPECT_NE(std::find(hostile.statuses.begin(), hostile.statuses.end(), status),
                      hostile.statuses.end())
                << "answered " << status << ": " << received.substr(0, 200);
        const std::size_t answers = hostile.statuses.empty() ? 0 : hostile.twoRequests ? 2 : 1;
        EXPECT_EQ(statusesIn(received).size(), answers) << received.substr(0, 200);
        ASSERT_TRUE(service.running()) << service.log();
        const auto page = service.client().Get("/");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
    }
    const auto reply =
        service.client().Post(ScoreFormPath, GameFields{}.body(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "0");
    EXPECT_TRUE(service.running());
    // The refusals are logged with the address they came from.
    const std::regex refusedLine("(^|\n)127\\.0\\.0\\.1 - - \\[[^\\]]+\\] \"-\" 400 ");
    bool logged = false;
    for (int i = 0; i < 100 && !logged; ++i, std::this_thread::sleep_for(50ms))
        logged = std::regex_search(readWhole(logFolder.path() / "access.log"), refusedLine);
    EXPECT_TRUE(logged) << readWhole(logFolder.path() / "access.log").substr(0, 2000);
}

}  // namespace

}  // namespace service

// The address a client is counted by, which it cannot choose: behind trusted
// proxies the one the nearest of them saw, from their X-Forwarded-For lines or
// from the PROXY protocol header they put before the request.
#include <gtest/gtest.h>

#include "protocol/score_protocol.h"
#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

std::string formRequest(const std::string& headers, int score) {
    const std::string body = GameFields{.score = score}.body();
    return "POST /r0002.asp HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

// The game's reply to one form sent over a connection of its own ("" when closed without one).
std::string replyTo(RawConnection& connection, const std::string& bytes) {
    connection.send(bytes);
    const std::string received = connection.receiveUntilClosed(5s);
    const std::size_t body = received.find("\r\n\r\n");
    return body == std::string::npos ? "" : received.substr(body + 4);
}

// A PROXY protocol header, version 2, for a TCP connection from `source` (IPv4).
std::string proxyHeader(const char* source) {
    std::string header("\r\n\r\n\0\r\nQUIT\n\x21\x11\x00\x0c", 16);
    in_addr from{}, to{};
    inet_pton(AF_INET, source, &from);
    inet_pton(AF_INET, "127.0.0.1", &to);
    header.append(reinterpret_cast<const char*>(&from), 4).append(reinterpret_cast<const char*>(&to), 4);
    return header + std::string("\x30\x39\x1f\x90", 4);
}

class ClientAddressTest : public ::testing::Test {
protected:
    void start(std::map<std::string, std::string> settings) {
        const PasswordHasher hasher(testHashCost());
        openStorage(database_.address())
            ->addMember("spelare@example.se", "spelare@example.se", hasher.hash("hemligt"), std::nullopt, 0);
        settings.emplace("FROSTO_SERVICE_DATABASE", database_.address());
        settings.emplace("FROSTO_SERVICE_RATE", "2");
        service = std::make_unique<ServiceProcess>(settings);
        ASSERT_NE(service->port(), 0) << service->log();
    }

    SqliteDatabase database_;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(ClientAddressTest, BehindTrustedProxiesTheClientIsTheAddressTheNearestSaw) {
    start({{"FROSTO_SERVICE_PROXIES", "127.0.0.1,10.9.9.9"}});
    // The client's own line comes first, whatever it says; the proxies append theirs.
    const auto from = [&](const std::string& headers, int score) {
        RawConnection connection(service->port());
        return replyTo(connection, formRequest(headers, score));
    };
    EXPECT_EQ(from("X-Forwarded-For: 203.0.113.1\r\nX-Forwarded-For: 10.0.0.1\r\n", 100), "0");
    EXPECT_EQ(from("X-Forwarded-For: 203.0.113.2, 10.0.0.1, 10.9.9.9\r\n", 105), "0");
    EXPECT_EQ(from("X-Forwarded-For: 203.0.113.3\r\nX-Forwarded-For: 10.0.0.1\r\n", 110),
              std::to_string(StatusTryLater));
    EXPECT_EQ(from("X-Forwarded-For: 10.0.0.1, no-address\r\n", 115), "0");  // counted by the proxy itself
    EXPECT_EQ(from("X-Forwarded-For: 10.0.0.2\r\n", 120), "0");
    // From an address that is no proxy, the header is the client's own word and counts for nothing.
    RawConnection direct(service->port(), "127.0.0.7");
    EXPECT_EQ(replyTo(direct, formRequest("X-Forwarded-For: 10.0.0.5\r\n", 125)), "0");
    RawConnection again(service->port(), "127.0.0.7");
    EXPECT_EQ(replyTo(again, formRequest("X-Forwarded-For: 10.0.0.6\r\n", 130)), "0");
    RawConnection third(service->port(), "127.0.0.7");
    EXPECT_EQ(replyTo(third, formRequest("X-Forwarded-For: 10.0.0.7\r\n", 135)),
              std::to_string(StatusTryLater));
}

TEST_F(ClientAddressTest, WithTheProxyProtocolAForgedHeaderChangesNothing) {
    start({{"FROSTO_SERVICE_PROXIES", "127.0.0.1"}, {"FROSTO_SERVICE_PROXY_PROTOCOL", "yes"}});
    const auto from = [&](const char* source, const std::string& forged, int score) {
        RawConnection connection(service->port());
        return replyTo(connection,
                       proxyHeader(source) + formRequest("X-Forwarded-For: " + forged + "\r\n", score));
    };
    EXPECT_EQ(from("10.0.0.1", "203.0.113.1", 100), "0");
    EXPECT_EQ(from("10.0.0.1", "203.0.113.2", 105), "0");
    EXPECT_EQ(from("10.0.0.1", "203.0.113.3", 110), std::to_string(StatusTryLater));
    EXPECT_EQ(from("10.0.0.2", "10.0.0.1", 115), "0");

    // Without the header, with a broken one, or from an address that is no proxy: closed unanswered.
    RawConnection bare(service->port());
    EXPECT_EQ(replyTo(bare, formRequest("", 120)), "");
    RawConnection broken(service->port());
    EXPECT_EQ(replyTo(broken, proxyHeader("10.0.0.3").substr(0, 13) + "\x7f" + formRequest("", 125)), "");
    RawConnection stranger(service->port(), "127.0.0.7");
    EXPECT_EQ(replyTo(stranger, proxyHeader("10.0.0.4") + formRequest("", 130)), "");
    ASSERT_TRUE(service->running());
}

}  // namespace

}  // namespace service

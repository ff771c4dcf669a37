// The service under a supervisor and an operator: a listening socket handed over
// (socket activation), notices to the supervisor (ready, the watchdog's pings),
// SIGHUP after the log was rotated, a log reader that stops reading or leaves,
// and an IPv6 listen address.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <future>

#include "service/tests/raw_connection.h"
#include "service/tests/service_test_support.h"

namespace service {

namespace {

using namespace servicetest;

const std::string PageRequest = "GET / HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\n\r\n";

// Whether a page is answered 200 over a connection of its own, within `time`.
bool pageAnsweredWithin(int port, std::chrono::milliseconds time, const char* host = "127.0.0.1") {
    RawConnection connection(port, host, host);
    connection.send(PageRequest);
    return connection.receiveUntilClosed(time).starts_with("HTTP/1.1 200");
}

// Waits until `path` holds `part`.
bool fileGets(const std::filesystem::path& path, const std::string& part) {
    for (int i = 0; i < 250; ++i) {
        if (readWhole(path).find(part) != std::string::npos) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// A datagram socket of the test's own, where the service sends its notices.
class NoticeSocket {
public:
    explicit NoticeSocket(const std::filesystem::path& path) : path_(path.string()) {
        socket_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~NoticeSocket() { ::close(socket_); }
    const std::string& path() const { return path_; }
    // Waits up to `time` for the notice; false when it did not come.
    bool receive(const std::string& notice, std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            pollfd ready{socket_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char text[256];
            const ssize_t got = ::recv(socket_, text, sizeof text, 0);
            if (got > 0 && std::string(text, static_cast<std::size_t>(got)) == notice) return true;
        }
        return false;
    }

private:
    std::string path_;
    int socket_ = -1;
};

TEST(SupervisedServiceTest, ServesOnAHandedSocketAndTellsTheSupervisorItIsReadyAndAlive) {
    if (std::system("command -v systemd-socket-activate >/dev/null") != 0)
        GTEST_SKIP() << "systemd-socket-activate is not installed (Debian's systemd package)";
    SqliteDatabase database;
    TempFolder folder;
    NoticeSocket notices(folder.path() / "notify");
    const int port = freeLoopbackPort();
    // As systemd does: the socket listens before the service runs, and the first
    // connection, waiting in the kernel, starts it.
    std::vector<std::string> activator{"systemd-socket-activate", "-l", "127.0.0.1:" + std::to_string(port)};
    for (const char* passed :
         {"FROSTO_SERVICE_DATABASE", "FROSTO_SERVICE_LISTEN", "FROSTO_PASSWORD_PASSES",
          "FROSTO_PASSWORD_MEMORY_KIB", "FROSTO_UNVERIFIED_SCORES", "NOTIFY_SOCKET", "WATCHDOG_USEC"})
        activator.insert(activator.end(), {"-E", passed});
    auto first = std::async(std::launch::async, [port] {
        for (int i = 0; i < 100; ++i) {
            RawConnection connection(port);
            if (connection.connected()) {
                connection.send(PageRequest);
                return connection.receiveUntilClosed(20s);
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::string();
    });
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            // The setting gives way to the socket handed over.
                            {"FROSTO_SERVICE_LISTEN", "127.0.0.1:1"},
                            {"NOTIFY_SOCKET", notices.path()},
                            {"WATCHDOG_USEC", "200000"}},
                           activator);
    ASSERT_EQ(service.port(), port) << service.log();
    EXPECT_TRUE(first.get().starts_with("HTTP/1.1 200")) << service.log();
    EXPECT_TRUE(notices.receive("READY=1", 5s));
    // The watchdog hears from the serving loop every half of its limit.
    EXPECT_TRUE(notices.receive("WATCHDOG=1", 1s));
    EXPECT_TRUE(notices.receive("WATCHDOG=1", 1s));
    EXPECT_TRUE(pageAnsweredWithin(port, 5s));
    EXPECT_EQ(service.terminate(10s), 0);
    EXPECT_TRUE(notices.receive("STOPPING=1", 1s));
}

TEST(SupervisedServiceTest, SighupReopensTheMovedLog) {
    SqliteDatabase database;
    TempFolder folder;
    const auto log = folder.path() / "access.log", moved = folder.path() / "access.log.1";
    ServiceProcess service(
        {{"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_SERVICE_ACCESS_LOG", log.string()}});
    ASSERT_NE(service.port(), 0) << service.log();
    ASSERT_EQ(service.client().Get("/regler/")->status, 200);
    ASSERT_TRUE(fileGets(log, "GET /regler/ "));
    std::filesystem::rename(log, moved);
    ::kill(service.pid(), SIGHUP);
    // The new file is there once the signal was taken.
    for (int i = 0; i < 250 && !std::filesystem::exists(log); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(service.client().Get("/integritet/")->status, 200);
    EXPECT_TRUE(fileGets(log, "GET /integritet/ "));
    EXPECT_EQ(readWhole(moved).find("/integritet/"), std::string::npos);
    EXPECT_TRUE(service.running());
}

TEST(SupervisedServiceTest, ALogReaderThatStopsReadingOrLeavesCostsLinesNotPages) {
    SqliteDatabase database;
    TempFolder folder;
    const auto pipe = folder.path() / "log-pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader is there from the start, and reads nothing.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ServiceProcess service({{"FROSTO_SERVICE_DATABASE", database.address()},
                            {"FROSTO_SERVICE_ACCESS_LOG", pipe.string()},
                            {"FROSTO_SERVICE_READ_RATE", "100000"},
                            {"FROSTO_SERVICE_METRICS_LISTEN", "127.0.0.1:0"}});
    ASSERT_NE(service.port(), 0) << service.log();
    // Far more lines than the pipe and the log's buffer hold.
    auto client = service.client();
    client.set_keep_alive(true);
    // Long in the path: the log leaves the query out.
    const std::string longTarget = "/" + std::string(7000, 'x');
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(client.Get(longTarget)) << i;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(pageAnsweredWithin(service.port(), 100ms)) << i;
    httplib::Client metrics("127.0.0.1", service.metricsPort());
    const auto counts = metrics.Get("/metrics");
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->body.find("frosto_access_log_dropped_lines_total 0\n"), std::string::npos);

    ::close(reader);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(pageAnsweredWithin(service.port(), 1s)) << i;
    EXPECT_TRUE(service.running());
}

TEST(SupervisedServiceTest, ListensOnTheIpv6Loopback) {
    const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 loopback{};
    loopback.sin6_family = AF_INET6;
    loopback.sin6_addr = in6addr_loopback;
    const bool haveIpv6 =
        probe >= 0 && ::bind(probe, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback) == 0;
    if (probe >= 0) ::close(probe);
    if (!haveIpv6) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    SqliteDatabase database;
    ServiceProcess service(
        {{"FROSTO_SERVICE_DATABASE", database.address()}, {"FROSTO_SERVICE_LISTEN", "[::1]:0"}});
    ASSERT_NE(service.port(), 0) << service.log();
    EXPECT_NE(service.log().find("listening on http://[::1]:"), std::string::npos);
    EXPECT_TRUE(pageAnsweredWithin(service.port(), 5s, "::1"));
}

}  // namespace

}  // namespace service

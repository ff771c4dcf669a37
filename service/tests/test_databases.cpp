/*
 * Runs a PostgreSQL server for one test in a folder of its own and picks the kind of database a
 * test asks for. The constructor makes the data folder, starts the server and polls until it takes
 * connections; only then is ready() true, so a test checks that before it uses the address. The
 * destructor stops the server while the folder still exists.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "service/tests/service_test_support.h"

namespace service {

namespace servicetest {

namespace {

constexpr const char* PostgresBin = "/usr/lib/postgresql/15/bin/";
// The server refuses to run as root; tests run as root on a fresh machine.
constexpr const char* ServerUser = "nobody";

}  // namespace

PostgresDatabase::PostgresDatabase() {
    // A port from 20000 to 59999. The server's socket lies in the test's own folder and the port
    // is part of its name.
    port_ = 20000 + static_cast<int>(std::random_device{}() % 40000);
    const auto data = folder_.path() / "data";
    // Run as root, the tests start the server as another user, who must be able to write here.
    std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
    const std::string initOutput = support::runAndCapture(
        asServerUser({std::string(PostgresBin) + "initdb", "-D", data.string(), "-U", "frosto",
                      "--auth=trust", "--no-sync", "-E", "UTF8", "--locale=C"}),
        support::environmentWith({}), 120s);
    // The file initdb leaves in a finished data folder tells whether it succeeded.
    if (!std::filesystem::exists(data / "PG_VERSION")) {
        std::cerr << "initdb failed:\n" << initOutput << "\n";
        return;
    }
    server_ = std::make_unique<support::ChildProcess>(
        asServerUser({std::string(PostgresBin) + "postgres", "-D", data.string(), "-k",
                      folder_.path().string(), "-p", std::to_string(port_), "-c", "listen_addresses=", "-c",
                      "fsync=off", "-c", "max_connections=200"}),
        support::environmentWith({}), (folder_.path() / "server.log").string());
    const auto until = std::chrono::steady_clock::now() + 60s;
    // A negative answer means still running, so a server that quits early ends the wait before the
    // sixty seconds are up.
    while (std::chrono::steady_clock::now() < until && server_->waitForExit(0ms) < 0) {
        const std::string probe =
            support::runAndCapture({std::string(PostgresBin) + "pg_isready", "-h", folder_.path().string(),
                                    "-p", std::to_string(port_)},
                                   support::environmentWith({}), 10s);
        if (probe.find("accepting connections") != std::string::npos) {
            ready_ = true;
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    std::cerr << "PostgreSQL did not start:\n" << readWhole(folder_.path() / "server.log") << "\n";
}

PostgresDatabase::~PostgresDatabase() {
    // There is no server to stop when initdb failed.
    if (server_) {
        support::runAndCapture(asServerUser({std::string(PostgresBin) + "pg_ctl", "stop", "-D",
                                             (folder_.path() / "data").string(), "-m", "fast", "-w"}),
                               support::environmentWith({}), 60s);
        server_->waitForExit(10s);
    }
}

// A host that is a folder makes libpq connect through the socket there.
std::string PostgresDatabase::address() const {
    return "postgresql:///postgres?host=" + folder_.path().string() + "&port=" + std::to_string(port_) +
           "&user=frosto";
}

std::vector<std::string> PostgresDatabase::asServerUser(std::vector<std::string> command) const {
    if (geteuid() != 0) return command;
    command.insert(command.begin(),
                   {"setpriv", "--reuid", ServerUser, "--regid", "nogroup", "--clear-groups", "--"});
    return command;
}

std::unique_ptr<TestDatabase> makeDatabase(const std::string& kind) {
    if (kind == "PostgreSQL") return std::make_unique<PostgresDatabase>();
    return std::make_unique<SqliteDatabase>();
}

}  // namespace servicetest

}  // namespace service

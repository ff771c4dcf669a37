// The other programs a test starts go when it is done, and leave nothing behind:
// an X server takes its socket with it, and a program that ignores
// the request to stop is ended all the same.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The display's number is free for any other X server on the machine the moment
// ours has gone, so what must be gone is our server and its own socket (the same
// file), not whatever now has that number. (A server that picks its number with
// -displayfd makes no lock file.)
bool sameFile(const fs::path& path, const struct stat& before) {
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino;
}

TEST(ChildProcess, AnXServerStartedForATestGoesWithItsSocket) {
    std::string name;
    auto display = support::startXvfb("640x480x24", name);
    ASSERT_NE(display, nullptr) << "Xvfb did not start";
    const int server = display->pid();
    const fs::path socket = "/tmp/.X11-unix/X" + name.substr(1);
    struct stat ourSocket {};
    ASSERT_EQ(::stat(socket.c_str(), &ourSocket), 0) << socket << " is missing";
    display.reset();
    EXPECT_EQ(::kill(server, 0), -1) << "our X server is still running";
    EXPECT_FALSE(sameFile(socket, ourSocket)) << "our server's socket " << socket << " left behind";
}

TEST(ChildProcess, AProgramThatIgnoresTheRequestToStopIsEndedAllTheSame) {
    support::TempFolder folder;
    const fs::path said = folder.path() / "said.txt";
    int pid = -1;
    {
        support::ChildProcess stubborn({"sh", "-c", "trap '' TERM; echo deaf; exec sleep 60"},
                                       support::environmentWith({}), said.string());
        ASSERT_TRUE(stubborn.started());
        pid = stubborn.pid();
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (support::readWhole(said).empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        ASSERT_EQ(support::readWhole(said), "deaf\n");
    }
    EXPECT_EQ(::kill(pid, 0), -1) << "still running";
}

}  // namespace

// The other programs a test starts go when it is done, and leave nothing behind:
// an X server takes its socket and lock file with it, and a program that ignores
// the request to stop is ended all the same.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ChildProcess, AnXServerStartedForATestGoesWithItsSocketAndLockFile) {
    std::string name;
    auto display = support::startXvfb("640x480x24", name);
    ASSERT_NE(display, nullptr) << "Xvfb did not start";
    const std::string number = name.substr(1);
    const fs::path socket = "/tmp/.X11-unix/X" + number;
    const fs::path lock = "/tmp/.X" + number + "-lock";
    ASSERT_TRUE(fs::exists(socket));
    display.reset();
    EXPECT_FALSE(fs::exists(socket)) << socket << " left behind";
    EXPECT_FALSE(fs::exists(lock)) << lock << " left behind";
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

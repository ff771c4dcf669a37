// Other programs for the end-to-end tests: the real game, Xvfb and xdotool,
// started with an environment of the test's choosing and never left running.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

// A child process, asked to stop (SIGTERM), killed if it will not and reaped when
// the object goes, unless it has ended.
class ChildProcess {
public:
    // Starts argv[0], looked up on the PATH of this process, with exactly the
    // environment given; its output and errors go to `outputPath` when given.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& outputPath = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // The exit status once it has ended (128 + the signal when killed), or -1
    // while it still runs after waiting up to `timeout`.
    int waitForExit(std::chrono::milliseconds timeout);

private:
    int pid_ = -1;
    bool ended_ = false;
    int exitStatus_ = -1;
};

// This process's environment with `changes` made and the `removed` names taken out.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes,
                                         const std::vector<std::string>& removed = {});

// Runs a program to its end, for at most `timeout`, and returns what it printed.
std::string runAndCapture(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          std::chrono::milliseconds timeout);

// A virtual X display on a free number; `name` becomes ":N". Null when Xvfb
// cannot be started.
std::unique_ptr<ChildProcess> startXvfb(const std::string& screen, std::string& name);

}  // namespace support

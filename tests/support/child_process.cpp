/*
 * Starts other programs with posix_spawnp and sees that they are ended and reaped. Children are
 * created in spawn(); ChildProcess keeps one running beside a test, runAndCapture() runs one to
 * its end, and startXvfb() builds on ChildProcess. Waiting is done by polling against a
 * steady-clock deadline, so a child that hangs is given up or killed. A pid may be reused once its
 * child is reaped, which is why ended_ keeps the destructor from signalling it again.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace support {

namespace {

using namespace std::chrono_literals;

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null marks the end of the array for the spawned program.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Starts a child whose standard output and error are `outputFd`, or this process's when it is -1.
int spawn(std::vector<std::string> argv, std::vector<std::string> environment, int outputFd) {
    if (argv.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        // The copies made by dup2 stay open across exec even though the callers open the original
        // with O_CLOEXEC, so the child keeps its output but not the extra descriptor.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    }
    auto args = pointers(argv);
    auto vars = pointers(environment);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting -1, and pid has no dependable value
    // after a failure, so it is put back to -1.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads from `fd` until its writers have closed it, a line has ended (when
// `oneLine`), or `until` has passed.
std::string readFrom(int fd, std::chrono::steady_clock::time_point until, bool oneLine) {
    // Without O_NONBLOCK a read on a quiet pipe would block and the deadline would never be looked
    // at.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[256];
    while (std::chrono::steady_clock::now() < until && !(oneLine && text.find('\n') != std::string::npos)) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero means that all write ends are closed. A negative result, usually just no data yet,
        // is tried again until the deadline.
        if (got == 0) break;
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    return text;
}

// Waits for a child until `until`, then kills it; reaps it either way.
void reap(int pid, std::chrono::steady_clock::time_point until) {
    while (waitpid(pid, nullptr, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            // This wait may block, since SIGKILL cannot be ignored; it collects the exit status so
            // that no zombie is left.
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::string& outputPath) {
    int output = -1;
    if (!outputPath.empty()) {
        output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // pid_ is still -1 here, so started() reports false.
        if (output < 0) return;
    }
    pid_ = spawn(argv, environment, output);
    if (output >= 0) close(output);
}

// Asked to stop first, as the system asks, so that it can take away what it made
// (an X server its socket and lock file); ended for good if it has not in a while.
ChildProcess::~ChildProcess() {
    // The check on pid_ is vital: kill() with -1 would signal every process this user may signal.
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGTERM);
    reap(pid_, std::chrono::steady_clock::now() + 3s);
}

// Looks at least once even with a zero timeout. After the child has ended, further calls return
// the stored status without waiting; a child that never started gives -1 at once.
int ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0 && !ended_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // For example, a child ended by SIGKILL, signal 9, gives 137.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (std::chrono::steady_clock::now() >= until) {
            break;
        } else {
            std::this_thread::sleep_for(50ms);
        }
    }
    return ended_ ? exitStatus_ : -1;
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes,
                                         const std::vector<std::string>& removed) {
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" becomes the name A with the value "b=c".
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) vars[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Removal comes before the changes, so a name given in both ends up set.
    for (const auto& name : removed) vars.erase(name);
    for (const auto& [name, value] : changes) vars[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : vars) result.push_back(name + "=" + value);
    return result;
}

std::string runAndCapture(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                          std::chrono::milliseconds timeout) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return "";
    // One deadline covers both reading the output and waiting for the exit.
    const auto until = std::chrono::steady_clock::now() + timeout;
    const int pid = spawn(argv, environment, output[1]);
    // While this process held a write end, the read below could never see the end of the output.
    close(output[1]);
    std::string text;
    if (pid > 0) {
        text = readFrom(output[0], until, false);
        reap(pid, until);
    }
    close(output[0]);
    return text;
}

std::unique_ptr<ChildProcess> startXvfb(const std::string& screen, std::string& name) {
    int ready[2];
    // Plain pipe() without O_CLOEXEC, because Xvfb must inherit the write end under the very
    // number passed to -displayfd.
    if (pipe(ready) != 0) return nullptr;
    auto display = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp"},
        environmentWith({}));
    // With our copy closed, an Xvfb that dies early ends the read at once instead of after ten
    // seconds.
    close(ready[1]);
    std::string number = readFrom(ready[0], std::chrono::steady_clock::now() + 10s, true);
    close(ready[0]);
    // Cuts at the newline: "99\n" becomes "99". Without one, find() gives npos and the size stays
    // as it is.
    number.resize(std::min(number.size(), number.find('\n')));
    // Returning null also destroys display, which stops an Xvfb that started but never reported a
    // number.
    if (!display->started() || number.empty()) return nullptr;
    name = ":" + number;
    return display;
}

}  // namespace support

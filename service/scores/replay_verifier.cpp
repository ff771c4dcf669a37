/*
 * Decides whether a replay bears out a claimed score and playing time by running a separate
 * checker program on it. verify takes one of a fixed number of slots, runChecker feeds the file
 * through one pipe and collects the answer from another until the deadline, and judgeReplay holds
 * that answer against the claim. A failed run or an unreadable answer becomes a refusal with a
 * reason, just like a replay that does not match. Concurrent calls share the slots, while the
 * pipes and the output belong to one call.
 */
#include "service/scores/replay_verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "service/basics/whole_number.h"

namespace service {

namespace {

// "played ended=1 score=250 ... ticket=-" as names and values.
std::map<std::string, std::string> valuesOf(std::string_view words) {
    std::map<std::string, std::string> values;
    while (!words.empty()) {
        // The last word has no space after it, so its end and the step past it are both held to
        // the size left.
        const std::size_t end = std::min(words.find(' '), words.size());
        const std::string_view word = words.substr(0, end);
        words.remove_prefix(std::min(end + 1, words.size()));
        const std::size_t equals = word.find('=');
        if (equals != std::string_view::npos)
            values[std::string(word.substr(0, equals))] = std::string(word.substr(equals + 1));
    }
    return values;
}

ReplayVerdict refused(std::string reason) {
    return {false, std::move(reason), 0, "", ""};
}

// Both ends of a pipe, closed when it goes; never copied.
struct Pipe {
    // -1 marks an end as closed. Code that closes one early sets it back to -1, or the destructor
    // would close a descriptor number that may by then belong to something else.
    int read = -1;
    int write = -1;
    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
    }
};

// Runs the program with `input` on its standard input and returns its standard
// output, at most 1 KiB of it; false when it cannot be run or outlives `limit`.
bool runChecker(const std::string& program, const std::vector<std::uint8_t>& input,
                std::chrono::milliseconds limit, std::string& output) {
    Pipe in;
    Pipe out;
    int ends[2];
    // Close-on-exec keeps the pipe ends out of the checker, apart from the copies made below as
    // its standard input and output, which do not carry the flag. A checker holding the write end
    // of its own input would never read to the end of it.
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    in.read = ends[0];
    in.write = ends[1];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    out.read = ends[0];
    out.write = ends[1];
    // Spawned, not forked: a fork would mark every page of the service copy-on-write,
    // and the password hashes running beside it would fault on each page they write.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    // A bound on its processor time behind the one on the clock; it counts the time used before it was set.
    const rlimit cpu{static_cast<rlim_t>(limit.count() / 1000 + 1),
                     static_cast<rlim_t>(limit.count() / 1000 + 1)};
    prlimit(pid, RLIMIT_CPU, &cpu, nullptr);
    // The service lets go of the checker's ends: while it held out.write itself, reading would
    // never reach the end of the output.
    close(in.read);
    in.read = -1;
    close(out.write);
    out.write = -1;
    // The file is at most a few hundred kilobytes: written whole while the checker reads it.
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    char buffer[512];
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fds[2] = {{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        const int count = in.write >= 0 ? 2 : 1;
        // An interrupted wait leaves revents at zero, so the turn does nothing and the time left
        // is worked out anew.
        if (poll(fds, count, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t sent = ::write(in.write, input.data() + written, input.size() - written);
            if (sent > 0) written += static_cast<std::size_t>(sent);
            // A full pipe is tried again on a later turn. After another error the rest counts as
            // sent, which ends the feeding while the answer is still awaited.
            if (sent < 0 && errno != EAGAIN) written = input.size();
            if (written == input.size()) {
                // Closing the pipe is what tells the checker that the file is complete, since it
                // reads until the end of its input.
                close(in.write);
                in.write = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // Once enough is kept, further output is still read but dropped, as a full pipe would
            // stall the checker before it could exit.
            const ssize_t got = ::read(out.read, buffer, sizeof buffer);
            if (got <= 0)
                ended = true;
            else if (output.size() < 1024)
                output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Killed before the wait, which would otherwise last as long as the checker runs. The wait
    // itself is needed on both paths to clear the ended process away.
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A checker killed on reaching its processor bound closes its output too, so the end of output
    // alone does not count as success.
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ReplayVerdict judgeReplay(std::string_view line, std::int32_t score, std::int32_t elapsedMs) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("refused ")) return refused(std::string(line.substr(8)));
    if (!line.starts_with("played ")) return refused("the replay could not be played");
    const auto values = valuesOf(line.substr(7));
    std::map<std::string, std::int64_t> n;
    // All seven must be present as whole numbers, even ended, whose value decides nothing here.
    for (const char* name : {"ended", "score", "level", "ticks", "spare", "paused", "checksum"}) {
        const auto found = values.find(name);
        const auto number = found == values.end() ? std::nullopt : wholeNumber<std::int64_t>(found->second);
        if (!number) return refused("the replay could not be played");
        n[name] = *number;
    }
    const auto opening = values.find("opening");
    const auto ticket = values.find("ticket");
    if (opening == values.end() || opening->second.size() != 16 || ticket == values.end())
        return refused("the replay could not be played");
    // A game left during play counts with the score it had at the replay's last tick.
    if (n["spare"] != 0) return refused("the replay goes on after its game has ended");
    if (n["checksum"] != 1) return refused("the replay's game does not end on the picture it names");
    if (n["score"] != score)
        return refused("the replay's game ends with " + std::to_string(n["score"]) + " points, not " +
                       std::to_string(score));
    const std::int64_t played = n["ticks"] * MsPerTick + n["paused"];
    // The slack has a fixed part and a share of the replay's own time, so longer games get more,
    // and it applies to claims that are too short as well as too long.
    const std::int64_t slack = PlayingTimeSlackMs + played * PlayingTimeSlackPercent / 100;
    if (elapsedMs < played - slack || elapsedMs > played + slack)
        return refused("a playing time of " + std::to_string(elapsedMs) + " ms for a replay of " +
                       std::to_string(played) + " ms");
    return {true, "", static_cast<std::int32_t>(n["level"]), opening->second,
            ticket->second == "-" ? "" : ticket->second};
}

// With 0 workers no slot would ever come free and verify would wait for good, so at least one is
// made.
ProcessReplayVerifier::ProcessReplayVerifier(std::string program, unsigned workers,
                                             std::chrono::milliseconds timeLimit)
    : program_(std::move(program)),
      slots_(static_cast<std::ptrdiff_t>(std::clamp(workers, 1u, 1024u))),
      timeLimit_(timeLimit) {}

ReplayVerdict ProcessReplayVerifier::verify(const std::vector<std::uint8_t>& file, std::int32_t score,
                                            std::int32_t elapsedMs) {
    std::string output;
    slots_.acquire();
    // The time limit starts inside runChecker, so waiting for a slot does not use it up.
    const bool ran = runChecker(program_, file, timeLimit_, output);
    slots_.release();
    if (!ran) return refused("the replay was not played to its end within the time allowed");
    return judgeReplay(output, score, elapsedMs);
}

std::string replayCheckBesideService() {
    std::error_code error;
    // A service at /opt/a/service gives /opt/a/frosto_replay_check. If the link cannot be read the
    // path is empty and the bare name remains, which posix_spawn takes relative to the working
    // directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / "frosto_replay_check").string();
}

}  // namespace service

/*
 * Formats requests as log lines and hands them to a single writer thread. Callers append to a
 * string in Shared under its mutex and wake the writer, which takes the whole string at once and
 * writes it with the mutex released. Stopping and reopening are flags the same thread picks up
 * between batches.
 */
#include "service/http/access_log.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace service {

namespace {

std::string escaped(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII go out as four characters, a quote as \x22 and a tab as
        // \x09, so a client's text can neither end its quoted field nor start a new line.
        if (c == '"' || c == '\\' || byte < 0x20 || byte >= 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string timeText(std::int64_t seconds) {
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::sys_seconds moment{std::chrono::seconds(seconds)};
    // Splits the moment into a whole day and the time within it: 90061 seconds are day 1 and
    // 01:01:01, written 02/Jan/1970:01:01:01 +0000.
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%s/%04d:%02d:%02d:%02d +0000", static_cast<unsigned>(date.day()),
                  Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace

std::string accessLogLine(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::int64_t secondsSince1970) {
    // The query stays out: it may carry a mailed link's token or a visitor's address.
    const std::string path = request.target.substr(0, request.target.find('?'));
    // Without a method there is no request line to show, and a lone "-" stands in its place.
    const std::string requestLine =
        request.method.empty() ? "-" : escaped(request.method + " " + path + " " + request.version);
    return escaped(request.client) + " - - [" + timeText(secondsSince1970) + "] \"" + requestLine + "\" " +
           std::to_string(status) + " " + (bodyBytes == 0 ? "-" : std::to_string(bodyBytes)) + " \"" +
           escaped(request.header("Referer")) + "\" \"" + escaped(request.header("User-Agent")) + "\"\n";
}

namespace {

// How long the writer waits for a reader that does not read before it looks
// whether it is to stop.
constexpr int WriteWaitMs = 200;

// O_CREAT also serves reopening: once the old file was moved aside, the path names nothing and a
// new file is made.
int openForAppending(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
}

}  // namespace

// The mutex guards waiting, waitingLines, reopenAsked and stopping. The path and the bound are set
// before the thread starts and stay as they are. From then on fd belongs to the writer until it is
// joined, which is why writeOut uses it without the lock; dropped is atomic because droppedLines
// reads it without the lock.
struct AccessLog::Shared {
    std::string path;  // empty: standard output
    int fd = -1;
    std::size_t bufferBytes = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::string waiting;  // whole lines
    std::size_t waitingLines = 0;
    bool reopenAsked = false;
    bool stopping = false;
    std::atomic<std::uint64_t> dropped = 0;

    // Writes the lines out; false when the stop came while the reader did not read.
    bool writeOut(const std::string& lines) {
        for (std::size_t at = 0; at < lines.size();) {
            // Polling with a timeout keeps a stalled reader from holding the thread in write:
            // after each wait without readiness the loop looks at stopping, and otherwise tries
            // again.
            pollfd ready{fd, POLLOUT, 0};
            const int polled = ::poll(&ready, 1, WriteWaitMs);
            if (polled == 0) {
                const std::lock_guard lock(mutex);
                if (stopping) return false;
                continue;
            }
            if (polled < 0 && errno == EINTR) continue;
            // A pipe takes a page without waiting once it says it is ready.
            const std::size_t part = std::min<std::size_t>(lines.size() - at, 4096);
            const ssize_t written = polled > 0 && !(ready.revents & (POLLERR | POLLNVAL))
                                        ? ::write(fd, lines.data() + at, part)
                                        : -1;
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;  // the reader left, or the disk is full: these lines are lost
            // A write may take fewer bytes than offered; the next round goes on from the first
            // byte not taken.
            at += static_cast<std::size_t>(written);
        }
        return true;
    }

    // Holds the lock except while writing, so callers of write() are not held up by the disk or
    // the reader.
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || reopenAsked || !waiting.empty(); });
            if (reopenAsked && !path.empty()) {
                // The new file is opened before the old one is closed, so when opening fails the
                // log goes on into the old descriptor.
                const int reopened = openForAppending(path);
                if (reopened >= 0) {
                    ::close(fd);
                    fd = reopened;
                } else {
                    std::fprintf(stderr, "frosto_service: cannot open the access log %s again\n",
                                 path.c_str());
                }
            }
            // Cleared even after a failure or for standard output; left set, it would make the
            // wait above return at once, over and over.
            reopenAsked = false;
            // A stop ends the thread only when nothing waits, so lines queued before it still get
            // their attempt.
            if (waiting.empty() && stopping) return;
            // Taking the text leaves callers an empty buffer to fill during the write. The bound
            // covers waiting alone, so a batch being written comes on top of it.
            const std::string lines = std::move(waiting);
            const std::size_t count = waitingLines;
            waiting.clear();
            waitingLines = 0;
            lock.unlock();
            const bool written = writeOut(lines);
            lock.lock();
            // Counts the full batch, including lines that went out before the failure.
            if (!written) dropped += count;
        }
    }
};

AccessLog::AccessLog(const std::string& setting, std::size_t bufferBytes) {
    // shared_ stays null, which makes the other methods do nothing and enabled() false.
    if (setting == "none") return;
    auto shared = std::make_shared<Shared>();
    shared->bufferBytes = bufferBytes;
    if (setting == "-") {
        shared->fd = STDOUT_FILENO;
    } else {
        shared->path = setting;
        shared->fd = openForAppending(setting);
        if (shared->fd < 0) throw std::runtime_error("cannot append to the access log " + setting);
    }
    shared_ = shared;
    writer_ = std::thread([shared] { shared->run(); });
}

AccessLog::~AccessLog() {
    if (!shared_) return;
    {
        // Setting the flag under the mutex keeps it from falling between the writer's check and
        // its sleep, where the wake-up would be lost.
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_one();
    // The writer uses fd until it ends, so the join comes before the close. Standard output,
    // marked by an empty path, is left open.
    writer_.join();
    if (!shared_->path.empty()) ::close(shared_->fd);
}

void AccessLog::write(const std::string& line) {
    if (!shared_) return;
    {
        const std::lock_guard lock(shared_->mutex);
        // With a bound of 100 and 90 bytes waiting, a line of 10 still fits and one of 11 is
        // dropped.
        if (shared_->waiting.size() + line.size() > shared_->bufferBytes) {
            ++shared_->dropped;
            return;
        }
        shared_->waiting += line;
        ++shared_->waitingLines;
    }
    shared_->wake.notify_one();
}

void AccessLog::reopen() {
    if (!shared_) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->reopenAsked = true;
    }
    shared_->wake.notify_one();
}

std::uint64_t AccessLog::droppedLines() const {
    return shared_ ? shared_->dropped.load() : 0;
}

}  // namespace service

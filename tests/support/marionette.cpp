/*
 * Starts a headless Firefox with a throwaway profile and drives it over a loopback socket. The
 * constructor writes the preferences, starts the browser, waits for its port, takes its greeting
 * and opens a session. After that the public calls go through command(), which sends one numbered
 * message and reads until the answer with that number. A failed command gives null instead of
 * throwing.
 */
#include "tests/support/marionette.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/support/base64.h"

namespace support {

using namespace std::chrono_literals;

namespace {

// A quiet browser: no first-run pages, updates, telemetry or checks of its own on the network.
constexpr const char* Preferences = R"(user_pref("marionette.port", 0);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("app.normandy.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.newtabpage.enabled", false);
)";

// The caller owns the descriptor returned. A refused connection is an ordinary result here, since
// the constructor tries again until the browser listens.
int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket;
    ::close(socket);
    return -1;
}

}  // namespace

// On failure the object still exists, with session_ false, so a test must ask ready() first.
Marionette::Marionette() {
    const auto home = folder_.path() / "home";
    const auto profile = folder_.path() / "profile";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(profile);
    // Has to be written before the browser starts, because Firefox reads user.js at startup.
    std::ofstream(profile / "user.js") << Preferences;
    const auto log = folder_.path() / "firefox.log";
    firefox_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"firefox-esr", "--headless", "--marionette", "--no-remote", "--profile",
                                 profile.string(), "about:blank"},
        environmentWith(
            {{"HOME", home.string()}, {"TMPDIR", home.string()}, {"MOZ_CRASHREPORTER_DISABLE", "1"}},
            {"DISPLAY", "WAYLAND_DISPLAY"}),
        log.string());
    // With port 0 the browser takes a free one and writes it into the profile.
    const auto until = std::chrono::steady_clock::now() + 60s;
    // Ends on a connection, after a minute, or as soon as the browser exits: waitForExit(0ms)
    // gives -1 while it still runs.
    while (socket_ < 0 && std::chrono::steady_clock::now() < until && firefox_->waitForExit(0ms) < 0) {
        const std::string port = readWhole(profile / "MarionetteActivePort");
        // Empty text means no port has been written yet; std::stoi would throw on it.
        if (!port.empty()) socket_ = connectTo(std::stoi(port));
        if (socket_ < 0) std::this_thread::sleep_for(100ms);
    }
    // The browser speaks first. Its greeting must be taken here, or the first command would read
    // it as its own answer and fail.
    if (socket_ < 0 || receive(20).empty()) {
        std::cerr << "Firefox did not start:\n" << readWhole(log) << "\n";
        return;
    }
    session_ = !command("WebDriver:NewSession", {{"capabilities", nlohmann::json::object()}}).is_null();
    if (!session_) std::cerr << "Firefox gave no session:\n" << readWhole(log) << "\n";
}

// Quit needs the open socket, so it goes first. The members are then destroyed in reverse order:
// the child process before the folder that holds its profile.
Marionette::~Marionette() {
    // The browser ends with its session; what will not is ended with the child process.
    if (session_) command("Marionette:Quit", nlohmann::json::object());
    if (socket_ >= 0) ::close(socket_);
    // Gives the browser time to leave by itself before the child process object stops it.
    if (firefox_) firefox_->waitForExit(10s);
}

// Frames the text as its length in bytes, a colon and the text: [0,1,"x",{}] goes out as
// 12:[0,1,"x",{}].
bool Marionette::send(const std::string& text) {
    const std::string message = std::to_string(text.size()) + ":" + text;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // One call may take only part of the message. MSG_NOSIGNAL turns a closed connection into
        // an error here instead of a SIGPIPE that would end the test program.
        const ssize_t wrote = ::send(socket_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string Marionette::receive(int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string length;
    std::string body;
    std::size_t wanted = 0;
    bool inBody = false;
    while (!inBody || body.size() < wanted) {
        // Worked out anew each round, so the limit covers the whole message and not each piece of
        // it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd waiting{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return "";
        char buffer[65536];
        // The length is read byte by byte and the body no further than its end. Nothing of the
        // next message is consumed, so no leftover has to be kept between calls.
        const std::size_t room = inBody ? std::min(sizeof buffer, wanted - body.size()) : 1;
        const ssize_t got = ::recv(socket_, buffer, room, 0);
        if (got <= 0) return "";
        if (inBody) {
            body.append(buffer, static_cast<std::size_t>(got));
        } else if (buffer[0] == ':') {
            // Nine digits at most keep std::stoul within range, and it would throw on an empty
            // length.
            if (length.empty() || length.size() > 9) return "";
            wanted = std::stoul(length);
            inBody = true;
        } else if (buffer[0] >= '0' && buffer[0] <= '9') {
            length.push_back(buffer[0]);
        } else {
            return "";
        }
    }
    return body;
}

nlohmann::json Marionette::command(const std::string& name, const nlohmann::json& parameters) {
    if (socket_ < 0) return nullptr;
    const int id = nextId_++;
    if (!send(nlohmann::json::array({0, id, name, parameters}).dump())) return nullptr;
    // Answers come in the order asked: an answer to an earlier command that gave up waiting is passed by.
    for (;;) {
        // Parsing without exceptions turns an empty or broken message into a value that is no
        // array, which the next check answers with null.
        const auto answer = nlohmann::json::parse(receive(60), nullptr, false);
        if (!answer.is_array() || answer.size() != 4) return nullptr;
        if (answer[1] != id) continue;
        if (!answer[2].is_null()) {
            std::cerr << name << ": " << answer[2].dump() << "\n";
            return nullptr;
        }
        // Results wrapped as {"value": ...} are unwrapped; others are handed back whole.
        return answer[3].is_object() && answer[3].contains("value") ? answer[3]["value"] : answer[3];
    }
}

void Marionette::open(const std::string& url) {
    command("WebDriver:Navigate", {{"url", url}});
}

// A script that returns nothing gives null, the same as one that failed.
nlohmann::json Marionette::run(const std::string& script) {
    return command("WebDriver:ExecuteScript", {{"script", script}, {"args", nlohmann::json::array()}});
}

std::string Marionette::screenshotPng() {
    const auto picture = command("WebDriver:TakeScreenshot", {{"full", false}});
    return picture.is_string() ? fromBase64(picture.get<std::string>()) : "";
}

// The release is sent even when the actions failed, so that no key or button stays pressed for the
// next call.
void Marionette::perform(const nlohmann::json& actions) {
    command("WebDriver:PerformActions", {{"actions", actions}});
    command("WebDriver:ReleaseActions", nlohmann::json::object());
}

}  // namespace support

/*
 * Starts chromedriver as a child process, opens one browser session through it over HTTP on the
 * loopback, and turns each call into a WebDriver request. The constructor must get a port from the
 * driver's log before it can make the client, and a session before other calls mean anything;
 * ready() tells whether it came that far. Requests go through command(), which reports failure by
 * its return value, so callers get null or an error object and turn it into an empty string, an
 * empty list or false. The waiting methods rely on this and simply look again.
 */
#include "tests/support/web_driver.h"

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

// The WebDriver standard's fixed name for the member that holds an element's id in an answer; it
// is the same for every element.
constexpr const char* ElementKey = "element-6066-11e4-a52e-4f735466cecf";

}  // namespace

// Port 0 lets chromedriver pick a port, so the log is the only place to learn it. A second call
// replaces the earlier driver. Browser processes inherit HOME and TMPDIR from the driver.
int WebDriver::startDriver(const std::filesystem::path& log, const std::filesystem::path& home) {
    driver_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"chromedriver", "--port=0"},
        environmentWith({{"HOME", home.string()}, {"TMPDIR", home.string()}}), log.string());
    const std::string announcement = "started successfully on port ";
    const auto until = std::chrono::steady_clock::now() + 20s;
    // A negative waitForExit is taken as "still running", so a driver that exits early ends the
    // wait without using up the 20 seconds.
    while (std::chrono::steady_clock::now() < until && driver_->waitForExit(0ms) < 0) {
        const std::string text = readWhole(log);
        const std::size_t at = text.find(announcement);
        // stoi stops at the first character that is no digit: "on port 41234." gives 41234.
        if (at != std::string::npos) return std::stoi(text.substr(at + announcement.size()));
        std::this_thread::sleep_for(20ms);
    }
    return 0;
}

WebDriver::WebDriver(const std::vector<std::string>& browserArguments, const nlohmann::json& options) {
    // The browser's own leftovers (caches, crash reports, the scoped folders it makes in the
    // temporary folder and leaves there) stay in the test's folder.
    const auto home = folder_.path() / "home";
    std::filesystem::create_directories(home);
    // chromedriver chooses a free port and then binds it; with many tests starting at once
    // another program can take it in between, and the driver exits: a new one chooses again.
    int port = 0;
    std::filesystem::path log;
    for (int attempt = 1; attempt <= 5 && port == 0; ++attempt) {
        // A log for each attempt, so that the search never finds the text of an earlier driver.
        log = folder_.path() / ("chromedriver-" + std::to_string(attempt) + ".log");
        port = startDriver(log, home);
        // Only a lost port is worth another attempt; after any other failure the log is kept for
        // the message below.
        if (port == 0 && readWhole(log).find("port not available") == std::string::npos) break;
    }
    if (port == 0) {
        std::cerr << "chromedriver did not start:\n" << readWhole(log) << "\n";
        return;
    }
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(60s);
    nlohmann::json arguments = {"--headless",
                                "--disable-gpu",
                                "--disable-quic",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--disable-dev-shm-usage",
                                "--user-data-dir=" + (folder_.path() / "profile").string()};
    // Chromium will not start as root with its sandbox; the players' browsers keep theirs.
    if (geteuid() == 0) arguments.push_back("--no-sandbox");
    for (const std::string& argument : browserArguments) arguments.push_back(argument);
    // "args" is overwritten in the copy, so arguments placed in `options` are lost; they belong in
    // `browserArguments`.
    nlohmann::json chromeOptions = options;
    chromeOptions["args"] = arguments;
    const auto answer =
        command("POST", "/session",
                {{"capabilities",
                  {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", chromeOptions}}}}}});
    // A refused session is answered with an error object, which has no "sessionId"; session_ then
    // stays empty and ready() is false.
    if (answer.contains("sessionId")) {
        session_ = answer["sessionId"];
    } else {
        std::cerr << "Chromium did not start: " << answer.dump() << "\n" << readWhole(log) << "\n";
    }
}

// The members still exist while this body runs. They then go in reverse order of declaration, the
// driver before the folder that holds its log and the browser's profile.
WebDriver::~WebDriver() {
    // Ends the browser before its driver, so that nothing of it is left running.
    if (!session_.empty()) command("DELETE", "/session/" + session_);
}

// `body` is used for POST only. The protocol wraps results and errors alike in "value", so a
// refused command returns an object with "error" in it, while null means no client, no answer,
// unreadable JSON, or a command whose result is null.
nlohmann::json WebDriver::command(const std::string& method, const std::string& path,
                                  const nlohmann::json& body) {
    if (!client_) return {};
    const httplib::Result result = method == "GET" ? client_->Get(path.c_str())
                                   : method == "DELETE"
                                       ? client_->Delete(path.c_str())
                                       : client_->Post(path.c_str(), body.dump(), "application/json");
    if (!result) return {};
    const auto parsed = nlohmann::json::parse(result->body, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("value")) return {};
    return parsed["value"];
}

void WebDriver::open(const std::string& url) {
    command("POST", "/session/" + session_ + "/url", {{"url", url}});
}

// The id of the first match at this moment, without waiting; empty when nothing matches.
std::string WebDriver::element(const std::string& css) {
    const auto found =
        command("POST", "/session/" + session_ + "/element", {{"using", "css selector"}, {"value", css}});
    return found.contains(ElementKey) ? found[ElementKey].get<std::string>() : "";
}

// The element is looked up anew for each call, so no id is kept across page loads. The command's
// answer is dropped: a test sees the effect only in the page.
void WebDriver::type(const std::string& css, const std::string& text) {
    command("POST", "/session/" + session_ + "/element/" + element(css) + "/value", {{"text", text}});
}

void WebDriver::click(const std::string& css) {
    // The protocol wants a JSON object even without parameters; the default null body would be
    // sent as "null".
    command("POST", "/session/" + session_ + "/element/" + element(css) + "/click", nlohmann::json::object());
}

std::string WebDriver::text() {
    // document.body can be null while a page loads; the empty text lets waitForText look again.
    const auto value = command("POST", "/session/" + session_ + "/execute/sync",
                               {{"script", "return document.body ? document.body.innerText : '';"},
                                {"args", nlohmann::json::array()}});
    return value.is_string() ? value.get<std::string>() : "";
}

bool WebDriver::waitForText(const std::string& part) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (text().find(part) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

bool WebDriver::waitFor(const std::string& body, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        // Compares with the JSON value true: 1, "yes", null or an error object do not count, so
        // `body` needs an explicit return of a boolean. With `seconds` 0 the page is not looked
        // at.
        if (run(body) == true) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void WebDriver::perform(const nlohmann::json& actions) {
    command("POST", "/session/" + session_ + "/actions", {{"actions", actions}});
    // Releases keys and buttons still held, which would otherwise stay down for the next actions.
    command("DELETE", "/session/" + session_ + "/actions");
}

std::vector<std::string> WebDriver::windows() {
    const auto handles = command("GET", "/session/" + session_ + "/window/handles");
    std::vector<std::string> found;
    if (handles.is_array()) {
        for (const auto& handle : handles) found.push_back(handle.get<std::string>());
    }
    return found;
}

std::string WebDriver::url() {
    const auto value = command("GET", "/session/" + session_ + "/url");
    return value.is_string() ? value.get<std::string>() : "";
}

// Later commands go to this window, until another switch.
void WebDriver::switchTo(const std::string& window) {
    command("POST", "/session/" + session_ + "/window", {{"handle", window}});
}

void WebDriver::minimize() {
    command("POST", "/session/" + session_ + "/window/minimize", nlohmann::json::object());
}

// Comes back maximised, not necessarily at the size it had before minimize().
void WebDriver::restore() {
    command("POST", "/session/" + session_ + "/window/maximize", nlohmann::json::object());
}

void WebDriver::setWindowSize(int width, int height) {
    command("POST", "/session/" + session_ + "/window/rect", {{"width", width}, {"height", height}});
}

std::string WebDriver::screenshotPng() {
    const auto picture = command("GET", "/session/" + session_ + "/screenshot");
    return picture.is_string() ? fromBase64(picture.get<std::string>()) : "";
}

bool WebDriver::runBeforeEveryPage(const std::string& script) {
    // Only a successful answer carries "identifier". A page already open is unaffected until it is
    // loaded again.
    return devTools("Page.addScriptToEvaluateOnNewDocument", {{"source", script}}).contains("identifier");
}

nlohmann::json WebDriver::devTools(const std::string& method, const nlohmann::json& params) {
    return command("POST", "/session/" + session_ + "/goog/cdp/execute",
                   {{"cmd", method}, {"params", params}});
}

// The script finds its values in `arguments`: "return arguments[0] + arguments[1];" with [2, 3]
// gives 5.
nlohmann::json WebDriver::run(const std::string& script, const nlohmann::json& arguments) {
    return command("POST", "/session/" + session_ + "/execute/sync",
                   {{"script", script}, {"args", arguments}});
}

// No values are passed, so the function to call is arguments[0]. The answer waits for that call or
// for the session's script timeout.
nlohmann::json WebDriver::runAsync(const std::string& script) {
    return command("POST", "/session/" + session_ + "/execute/async",
                   {{"script", script}, {"args", nlohmann::json::array()}});
}

bool WebDriver::screenshot(const std::filesystem::path& file) {
    const std::string picture = screenshotPng();
    // Leaves before the file is opened, so a failed picture does not truncate an existing one.
    if (picture.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << picture;
    return static_cast<bool>(out);
}

}  // namespace support

#include "tests/support/web_driver.h"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace support {

using namespace std::chrono_literals;

namespace {

constexpr const char* ElementKey = "element-6066-11e4-a52e-4f735466cecf";

}  // namespace

WebDriver::WebDriver() {
    const auto log = folder_.path() / "chromedriver.log";
    driver_ = std::make_unique<ChildProcess>(std::vector<std::string>{"chromedriver", "--port=0"},
                                             environmentWith({}), log.string());
    const std::string announcement = "started successfully on port ";
    int port = 0;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (port == 0 && std::chrono::steady_clock::now() < until && driver_->waitForExit(0ms) < 0) {
        const std::string text = readWhole(log);
        const std::size_t at = text.find(announcement);
        if (at != std::string::npos) port = std::stoi(text.substr(at + announcement.size()));
        std::this_thread::sleep_for(20ms);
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
    const auto answer = command(
        "POST", "/session",
        {{"capabilities",
          {{"alwaysMatch", {{"browserName", "chrome"}, {"goog:chromeOptions", {{"args", arguments}}}}}}}});
    if (answer.contains("sessionId")) {
        session_ = answer["sessionId"];
    } else {
        std::cerr << "Chromium did not start: " << answer.dump() << "\n" << readWhole(log) << "\n";
    }
}

WebDriver::~WebDriver() {
    // Ends the browser before its driver, so that nothing of it is left running.
    if (!session_.empty()) command("DELETE", "/session/" + session_);
}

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

std::string WebDriver::element(const std::string& css) {
    const auto found =
        command("POST", "/session/" + session_ + "/element", {{"using", "css selector"}, {"value", css}});
    return found.contains(ElementKey) ? found[ElementKey].get<std::string>() : "";
}

void WebDriver::type(const std::string& css, const std::string& text) {
    command("POST", "/session/" + session_ + "/element/" + element(css) + "/value", {{"text", text}});
}

void WebDriver::click(const std::string& css) {
    command("POST", "/session/" + session_ + "/element/" + element(css) + "/click", nlohmann::json::object());
}

std::string WebDriver::text() {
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

}  // namespace support

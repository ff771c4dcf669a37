// Debian's Chromium, headless, driven through chromedriver's WebDriver protocol:
// a real browser for the tests, with a profile of its own that goes with it.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace support {

class WebDriver {
public:
    // `browserArguments` go to Chromium after the driver's own (a window size, say);
    // `options` are more of the driver's options for Chromium (a phone to emulate, say).
    explicit WebDriver(const std::vector<std::string>& browserArguments = {},
                       const nlohmann::json& options = nlohmann::json::object());
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    // False when the browser could not be started (the reason is on standard error).
    bool ready() const { return !session_.empty(); }

    void open(const std::string& url);
    void type(const std::string& css, const std::string& text);
    void click(const std::string& css);
    // The page's text as a reader sees it.
    std::string text();
    // Waits up to ten seconds for the page's text to hold `part`; false if it never does.
    bool waitForText(const std::string& part);
    // The size of the browser's window, in CSS pixels.
    void setWindowSize(int width, int height);
    // What `script` (the body of a function) returns in the page, run with `arguments`.
    nlohmann::json run(const std::string& script, const nlohmann::json& arguments = nlohmann::json::array());
    // What `script` hands to its last argument, a function it calls when it is done.
    nlohmann::json runAsync(const std::string& script);
    // The page as it is shown, as a PNG file; false when none could be taken.
    bool screenshot(const std::filesystem::path& file);

    // Waits up to `seconds` for `body` to return true in the page; false if it never does.
    bool waitFor(const std::string& body, int seconds = 10);
    // WebDriver input actions (key, pointer and touch sources), performed and then released.
    void perform(const nlohmann::json& actions);
    // The browser's windows and tabs, the current one's address, and a switch to another.
    std::vector<std::string> windows();
    std::string url();
    void switchTo(const std::string& window);
    // Hides the window, as a player who minimises it, and brings it back.
    void minimize();
    void restore();
    // What the current tab shows, as a PNG file's bytes (empty on failure).
    std::string screenshotPng();
    // Runs `script` in every page opened from now on, before the page's own scripts
    // (to watch what the page asks of the browser); false when the browser refused it.
    bool runBeforeEveryPage(const std::string& script);
    // A command of Chromium's DevTools protocol on the current tab (network
    // conditions, blocked addresses, scripts off), and what it answered.
    nlohmann::json devTools(const std::string& method,
                            const nlohmann::json& params = nlohmann::json::object());

private:
    // Starts chromedriver and returns the port it listens on, or 0 when it did not start.
    int startDriver(const std::filesystem::path& log, const std::filesystem::path& home);
    nlohmann::json command(const std::string& method, const std::string& path,
                           const nlohmann::json& body = {});
    std::string element(const std::string& css);

    TempFolder folder_;
    std::unique_ptr<ChildProcess> driver_;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

}  // namespace support

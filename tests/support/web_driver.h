// Debian's Chromium, headless, driven through chromedriver's WebDriver protocol:
// a real browser for the tests, with a profile of its own that goes with it.
#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace support {

class WebDriver {
public:
    WebDriver();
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

private:
    nlohmann::json command(const std::string& method, const std::string& path,
                           const nlohmann::json& body = {});
    std::string element(const std::string& css);

    TempFolder folder_;
    std::unique_ptr<ChildProcess> driver_;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

}  // namespace support

// Debian's Firefox ESR, headless, driven through its own Marionette protocol (length-prefixed
// JSON on a socket; the commands are WebDriver's): a second real browser for the tests,
// with a profile of its own that goes with it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace support {

class Marionette {
public:
    Marionette();
    ~Marionette();
    Marionette(const Marionette&) = delete;
    Marionette& operator=(const Marionette&) = delete;

    // False when the browser could not be started (the reason is on standard error).
    bool ready() const { return session_; }

    void open(const std::string& url);
    // What `script` (the body of a function) returns in the page.
    nlohmann::json run(const std::string& script);
    // WebDriver input actions, performed and then released.
    void perform(const nlohmann::json& actions);
    // What the page's viewport shows, as a PNG file's bytes (empty on failure).
    std::string screenshotPng();

private:
    // The command's result, or null when it failed or no answer came within a minute.
    nlohmann::json command(const std::string& name, const nlohmann::json& parameters);
    bool send(const std::string& text);
    // One message of the protocol, or nothing before `seconds` have passed.
    std::string receive(int seconds);

    TempFolder folder_;
    std::unique_ptr<ChildProcess> firefox_;
    int socket_ = -1;
    int nextId_ = 1;
    bool session_ = false;
};

}  // namespace support

// A scripted environment, and the start-up errors and standard output recorded.
#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace platform {

// A variable set to an empty text still counts as found. When the result is false, value is left
// untouched.
bool environmentVariable(const char* name, std::string& value) {
    if (name == nullptr) return false;
    const auto found = state().environment.find(name);
    if (found == state().environment.end()) return false;
    value = found->second;
    return true;
}

// A null line is kept as an empty entry, so there is one entry for each call.
void startupError(const char* line) {
    state().startupErrors.emplace_back(line == nullptr ? "" : line);
}

// Pieces are joined just as they come, with no line break added between calls.
void standardOutput(const char* text) {
    state().standardOutput += text == nullptr ? "" : text;
}

}  // namespace platform

namespace headless {

void setEnvironmentVariable(const std::string& name, const std::string& value) {
    detail::state().environment[name] = value;
}
void unsetEnvironmentVariable(const std::string& name) {
    detail::state().environment.erase(name);
}
const std::vector<std::string>& startupErrors() {
    return detail::state().startupErrors;
}
const std::string& standardOutput() {
    return detail::state().standardOutput;
}

}  // namespace headless

// The process environment, the start-up error on standard error, and what the
// program says on standard output.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace platform {

bool environmentVariable(const char* name, std::string& value) {
    if (name == nullptr) return false;
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    value = text;
    return true;
}

void startupError(const char* line) {
    std::fprintf(stderr, "%s\n", line == nullptr ? "" : line);
}

void standardOutput(const char* text) {
    std::fputs(text == nullptr ? "" : text, stdout);
    std::fflush(stdout);
}

}  // namespace platform

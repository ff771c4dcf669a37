// The settings of the browser program come from the page's address: ?NAME=value
// for each variable the game reads. The service host is the page's own unless the
// address names another; start-up errors are shown on the page.
#include <cstdlib>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {

bool environmentVariable(const char* name, std::string& value) {
    if (name == nullptr) return false;
    char* found = frostoSetting(name);
    if (found == nullptr) return false;
    value = found;
    std::free(found);
    return true;
}

void startupError(const char* line) {
    frostoStartupError(line == nullptr ? "" : line);
}

}  // namespace platform

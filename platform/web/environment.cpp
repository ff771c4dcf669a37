// The settings of the browser program come from the page's address: ?NAME=value
// for each variable the game reads. The service host is the page's own unless the
// address names another; start-up errors are shown on the page.
#include <emscripten.h>

#include <cstdlib>

#include "platform/platform.h"

// A malloc'ed UTF-8 copy of the value, or null when the address does not set it.
EM_JS(char*, frostoSetting, (const char* name),
      { return Module.frostoPage.copyForProgram(Module.frostoPage.setting(UTF8ToString(name))); });

EM_JS(void, frostoStartupError, (const char* line), { Module.frostoPage.startupError(UTF8ToString(line)); });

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

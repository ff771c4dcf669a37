// Web pages open in the user's browser through the shell's "open" verb, with the
// desktop as owner; the shell hands the address on and the game goes on at once.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    const HINSTANCE result =
        ShellExecuteW(GetDesktopWindow(), L"open", win32::wideFromWindows1252(url).c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
    // Values up to 32 are the shell's errors.
    if (reinterpret_cast<std::intptr_t>(result) <= 32)
        debugText((std::string("cannot open the web page ") + url).c_str());
}

}  // namespace platform

// Web pages open in the user's browser through the shell's "open" verb, with the
// desktop as owner; the shell hands the address on and the game goes on at once.
// The shell's library (and the two it brings) is loaded at the first page only:
// a run that opens none does without their memory.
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
    using ShellExecuteFn = decltype(&ShellExecuteW);
    static const auto shellExecute = [] {
        const HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shell == nullptr ? nullptr
                                : reinterpret_cast<ShellExecuteFn>(
                                      reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteW")));
    }();
    const HINSTANCE result = shellExecute == nullptr ? nullptr
                                                     : shellExecute(GetDesktopWindow(), L"open",
                                                                    win32::wideFromWindows1252(url).c_str(),
                                                                    nullptr, nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's errors.
    if (reinterpret_cast<std::intptr_t>(result) <= 32)
        debugText((std::string("cannot open the web page ") + url).c_str());
}

}  // namespace platform

// The processor type from the system information, and the debug line.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace platform {

int processorType() {
    SYSTEM_INFO information{};
    GetSystemInfo(&information);
    return static_cast<int>(information.dwProcessorType);
}

// To the debugger, one line each.
void debugText(const char* text) {
    if (text == nullptr) return;
    std::string line = text;
    if (line.empty() || line.back() != '\n') line += '\n';
    OutputDebugStringW(win32::wideFromWindows1252(line).c_str());
}

}  // namespace platform

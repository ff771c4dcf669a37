// The processor type from the system information, and the debug line.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32/standard_stream.h"
#include "platform/win32/wide_text.h"

namespace platform {

int processorType() {
    SYSTEM_INFO information{};
    GetSystemInfo(&information);
    return static_cast<int>(information.dwProcessorType);
}

// To the debugger, one line each, and to standard error where the game has one,
// as on Linux.
void debugText(const char* text) {
    if (text == nullptr || *text == '\0') return;
    std::string line = text;
    if (line.back() != '\n') line += '\n';
    OutputDebugStringW(win32::wideFromWindows1252(line).c_str());
    if (win32::hasStream(STD_ERROR_HANDLE)) {
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace platform

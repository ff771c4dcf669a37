// The process environment, read with the wide-character functions, and the
// start-up error: on standard error when whoever started the game gave it one
// (a console, a pipe, a file), otherwise in a message box, since a program
// started from the desktop has nowhere else to say it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32/standard_stream.h"
#include "platform/win32/wide_text.h"

namespace platform {

bool environmentVariable(const char* name, std::string& value) {
    if (name == nullptr || *name == '\0') return false;
    const std::wstring wideName = win32::wideFromWindows1252(name);
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
    std::wstring wide(needed + 1, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), wide.data(), needed + 1);
    // A variable set to the empty text has the length 0 without the "not found" error.
    if ((length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) || length > needed) return false;
    wide.resize(length);
    value = win32::windows1252FromWide(wide);
    return true;
}

void startupError(const char* line) {
    if (line == nullptr) return;
    if (win32::hasStream(STD_ERROR_HANDLE)) {
        std::fprintf(stderr, "%s\n", line);
        std::fflush(stderr);
        return;
    }
    // The player reads the box; the line after its Swedish heading is the one a console gets.
    const std::string told = std::string("Frosto kunde inte starta:\r\n\r\n") + line;
    MessageBoxW(nullptr, win32::wideFromWindows1252(told).c_str(), L"Frosto", MB_OK | MB_ICONERROR);
}

void standardOutput(const char* text) {
    if (text == nullptr) return;
    if (win32::hasStream(STD_OUTPUT_HANDLE)) {
        std::fputs(text, stdout);
        std::fflush(stdout);
        return;
    }
    MessageBoxW(nullptr, win32::wideFromWindows1252(text).c_str(), L"Frosto", MB_OK | MB_ICONINFORMATION);
}

}  // namespace platform

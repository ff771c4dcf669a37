// Whole-file reads with a bound, and the running executable's path.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"

namespace {

// Room for the longest path Windows can express, 32,767 characters, and its terminator.
constexpr DWORD LongPathCapacity = 32768;

// The executable's path in Windows-1252. A folder name that the code page
// cannot hold is taken in its short form, which is plain ASCII.
std::string executablePathText() {
    std::wstring path(LongPathCapacity, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), LongPathCapacity);
    // A path that does not fit is cut and reported with the full capacity as its length, so
    // equality is a failure too.
    if (length == 0 || length >= LongPathCapacity) return {};
    path.resize(length);
    std::string text = win32::windows1252FromWide(path);
    // The round trip shows any loss: a character replaced on the way to the code page does not
    // come back the same.
    if (win32::wideFromWindows1252(text) == path) return text;
    std::wstring shortPath(LongPathCapacity, L'\0');
    const DWORD shortLength = GetShortPathNameW(path.c_str(), shortPath.data(), LongPathCapacity);
    if (shortLength == 0 || shortLength >= LongPathCapacity) return {};
    shortPath.resize(shortLength);
    text = win32::windows1252FromWide(shortPath);
    // A volume may keep no short names and return the long one, so the same test is made again.
    return win32::wideFromWindows1252(text) == shortPath ? text : std::string();
}

}  // namespace

namespace platform {

// Succeeds with the whole file or leaves `bytes` empty; an empty file is a success, and one of
// exactly `maxBytes` still fits.
bool readFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (path == nullptr || *path == '\0') return false;
    const HANDLE file = CreateFileW(win32::wideFromWindows1252(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
                static_cast<unsigned long long>(size.QuadPart) <= maxBytes;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (read && done < bytes.size()) {
            // At most 1 MiB a call, which always fits a DWORD: a file of 2.5 MiB takes at least
            // three reads.
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
            DWORD got = 0;
            // A successful read of 0 bytes means the file ended early; without this test the loop
            // would never finish.
            read = ReadFile(file, bytes.data() + done, wanted, &got, nullptr) && got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    if (!read) bytes.clear();
    return read;
}

std::size_t executablePath(char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    const std::string path = executablePathText();
    // The terminator needs a place too: a path of 259 characters takes a capacity of 260.
    if (path.empty() || path.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return path.size();
}

}  // namespace platform

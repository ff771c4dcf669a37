// Whether whoever started the game gave it somewhere to write to (a console, a
// pipe, a file): a program started from the desktop has no standard streams.
#pragma once

#include <windows.h>

namespace win32 {

inline bool hasStream(DWORD which) {
    const HANDLE stream = GetStdHandle(which);
    return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) != FILE_TYPE_UNKNOWN;
}

}  // namespace win32

// Run-time libraries by name. The game asks only for "WinINet", the system's own
// HTTP library; it is taken from the system folder alone, so a file of the same
// name beside the executable or in the working folder is never loaded instead.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void* loadLibrary(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* findFunction(void* library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace platform

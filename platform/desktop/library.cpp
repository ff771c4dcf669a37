// Run-time libraries on the desktop: the game asks only for "WinINet", which is
// our HTTP module on libcurl; no other library is loaded by name.
#include <cstring>

#include "platform/http/curl_module.h"
#include "platform/platform.h"

namespace platform {

void* loadLibrary(const char* name) {
    return name && std::strcmp(name, "WinINet") == 0 ? curlmodule::open() : nullptr;
}

void* findFunction(void* library, const char* name) {
    return curlmodule::find(library, name);
}

}  // namespace platform

// The HTTP module where there is no libcurl (the tests of the Windows build):
// it never loads, so a registration reports the missing library.
#include "platform/http/curl_module.h"

namespace curlmodule {

void* open() {
    return nullptr;
}

void* find(void*, const char*) {
    return nullptr;
}

bool get(const char*, std::uint16_t, const char*, long, std::size_t, std::string&) {
    return false;
}

}  // namespace curlmodule

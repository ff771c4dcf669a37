// Any bytes as the game's settings in its environment: up to four values, cut at
// zero bytes, for the service host, the sponsor host, the scramble key and the
// scale (a value the bytes run out before is not set). Either the settings load
// and each is within its form, or they are refused with a line that names the
// variable, and the settings in force stay as they were.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "online/settings.h"
#include "platform/headless/headless.h"

namespace {

constexpr const char* Variables[] = {"FROSTO_SERVICE_HOST", "FROSTO_SPONSOR_HOST", "FROSTO_SCRAMBLE_KEY",
                                     "FROSTO_SCALE"};

bool isPlainHost(const char (&host)[HostCapacity]) {
    const std::size_t length = strnlen(host, HostCapacity);
    if (length == 0 || length == HostCapacity) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = host[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.'))
            return false;
    }
    return true;
}

bool sameSettings(const Settings& one, const Settings& other) {
    return std::strcmp(one.serviceHost, other.serviceHost) == 0 && one.servicePort == other.servicePort &&
           std::strcmp(one.sponsorHost, other.sponsorHost) == 0 && one.sponsorPort == other.sponsorPort &&
           one.scrambleKey == other.scrambleKey && one.scale == other.scale;
}

bool namesAVariable(const std::string& error) {
    for (const char* variable : Variables) {
        if (error.rfind(variable, 0) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless::reset();
    restoreDefaultSettings();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const char* variable : Variables) {
        if (start > input.size()) break;
        const std::size_t end = std::min(input.find('\0', start), input.size());
        headless::setEnvironmentVariable(variable, std::string(input.substr(start, end - start)));
        start = end + 1;
    }
    const Settings before = settings();
    std::string error;
    if (loadSettings(error)) {
        const Settings& loaded = settings();
        if (!isPlainHost(loaded.serviceHost) || !isPlainHost(loaded.sponsorHost) || loaded.servicePort == 0 ||
            loaded.sponsorPort == 0 || loaded.scale < 0 || loaded.scale > platform::MaxScale)
            __builtin_trap();
    } else if (!namesAVariable(error) || !sameSettings(before, settings())) {
        __builtin_trap();
    }
    return 0;
}

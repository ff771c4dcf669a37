// The processor type in the Windows numbering, and the debug line.
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

// The Windows processor type numbers this backend is sure of.
constexpr int Intel386 = 386;
constexpr int Intel486 = 486;
constexpr int IntelPentium = 586;
constexpr int IntelIa64 = 2200;
constexpr int AmdX8664 = 8664;

}  // namespace

// A machine without a number of its own reports 0 ("unknown").
int processorType() {
    utsname name{};
    if (uname(&name) != 0) return 0;
    const char* machine = name.machine;
    if (std::strcmp(machine, "x86_64") == 0) return AmdX8664;
    if (std::strcmp(machine, "ia64") == 0) return IntelIa64;
    if (std::strcmp(machine, "i386") == 0) return Intel386;
    if (std::strcmp(machine, "i486") == 0) return Intel486;
    if (std::strcmp(machine, "i586") == 0 || std::strcmp(machine, "i686") == 0) return IntelPentium;
    return 0;
}

void debugText(const char* text) {
    if (text == nullptr || *text == '\0') return;
    const std::size_t length = std::strlen(text);
    std::fprintf(stderr, "%s%s", text, text[length - 1] == '\n' ? "" : "\n");
}

}  // namespace platform

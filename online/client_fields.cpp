#include "online/client_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "online/settings.h"
#include "platform/platform.h"
#include "protocol/fingerprint.h"

inline namespace game {
std::uint32_t executableByteCount = 0;
}  // namespace game

namespace {

struct ProcessorName {
    int type;
    const char* description;
};

constexpr ProcessorName ProcessorNames[] = {
    {386, "CPU INTEL 386"},   {486, "CPU INTEL 486"},     {586, "CPU INTEL PENTIUM"},
    {4000, "CPU MIPS R4000"}, {21064, "CPU ALPHA 21064"},
};

constexpr std::size_t PathCapacity = 1024;
// The byte count goes into a 32-bit field; a larger file is treated as unreadable.
constexpr std::size_t MaxExecutableBytes = std::size_t{1} << 30;
constexpr std::size_t ScratchCapacity = 16384;

char scratch[ScratchCapacity];

}  // namespace

void describeProcessor(char* buffer, std::size_t capacity) {
    const int type = platform::processorType();
    const char* description = "CPU UNKNOWN";
    for (const auto& name : ProcessorNames) {
        if (name.type == type) description = name.description;
    }
    std::snprintf(buffer, capacity, "%s", description);
}

std::int32_t measureSpeed() {
    // Until the clock has moved on by two: a change of second, one to two seconds on.
    const std::int64_t t0 = platform::calendarSeconds();
    platform::countCalendarReadings(t0 + 1);
    // Then the readings that fit into the two seconds after it. A fast clock could
    // be read more often than a 32-bit count holds.
    const std::int64_t t1 = platform::calendarSeconds();
    const std::int64_t count = platform::countCalendarReadings(t1 + 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t fingerprintExecutable() {
    // Cleared first, so that either early return leaves 0 and not the length from an earlier call.
    executableByteCount = 0;
    char path[PathCapacity];
    std::vector<std::uint8_t> bytes;
    if (platform::executablePath(path, sizeof path) == 0) return 0;
    if (!platform::readFile(path, bytes, MaxExecutableBytes)) return 0;
    Fingerprint fingerprint;
    fingerprint.add(bytes.data(), bytes.size());
    executableByteCount = static_cast<std::uint32_t>(fingerprint.byteCount());
    return fingerprint.hash();
}

void scrambleField(const char* source, char* destination, std::size_t capacity) {
    // Through the scratch copy, so that source and destination may be one buffer.
    const std::size_t length = std::min(std::strlen(source), sizeof scratch - 1);
    // The terminator is not copied; the string_view carries the length instead.
    std::memcpy(scratch, source, length);
    scrambleInto(settings().scrambleKey, std::string_view(scratch, length), destination, capacity);
}

// The HTTP module behind the name "WinINet" in the browser: the page's own
// fetch, always to the page's own origin (the only one the browser lets the page
// post to), a redirect never followed. The program is suspended while the
// exchange runs; the page keeps drawing meanwhile. At most ReplyLimit bytes of
// the reply are kept; an exchange that takes longer than TotalTimeoutMs fails.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace {

constexpr std::size_t ReplyLimit = 16384;
constexpr int TotalTimeoutMs = 30000;
// The numbers of the Windows library for what can go wrong here.
constexpr std::uint32_t ErrorTimeout = 12002;
constexpr std::uint32_t ErrorCannotConnect = 12029;

// One exchange, from httpOpenRequest to internetCloseHandle. The whole reply is held here once
// httpSendRequest returns; readAt is how much of it internetReadFile has handed out, and status
// stays 0 until an exchange has succeeded.
struct Request {
    std::string verb;
    std::string object;
    std::string reply;
    std::size_t readAt = 0;
    int status = 0;
};

// Shared by all requests: a later failure overwrites an earlier one, and a success does not clear
// it.
std::uint32_t lastError = 0;
std::string lastErrorText;
// Only the addresses of these three matter, as distinct non-null handles; their values are never
// read.
int moduleHandle = 0;
int internetHandle = 0;
int connectionHandle = 0;

}  // namespace

namespace {

using platform::http::Handle;

void fail(std::uint32_t error, const char* text) {
    lastError = error;
    lastErrorText = text;
}

Handle internetOpen(const char*, std::uint32_t, const char*, const char*, std::uint32_t) {
    return &internetHandle;
}

// Host and port are ignored, since the page's own origin is where every request goes. The internet
// handle is still checked, so the calls must come in the library's order.
Handle internetConnect(Handle internet, const char*, std::uint16_t, const char*, const char*, std::uint32_t,
                       std::uint32_t, std::uintptr_t) {
    return internet == &internetHandle ? &connectionHandle : nullptr;
}

Handle httpOpenRequest(Handle connection, const char* verb, const char* object, const char*, const char*,
                       const char**, std::uint32_t, std::uintptr_t) {
    // The object must be a path starting with a slash; an empty or null one gives no request.
    if (connection != &connectionHandle || object == nullptr || object[0] != '/') return nullptr;
    // Owned by the caller from here on, and freed by internetCloseHandle.
    return new Request{verb == nullptr ? "GET" : verb, object, {}, 0, 0};
}

int httpSendRequest(Handle handle, const char* headers, std::uint32_t headersLength, const void* body,
                    std::uint32_t bodyLength) {
    auto* request = static_cast<Request*>(handle);
    if (request == nullptr) return 0;
    // The smaller of the two lengths is used, so a headersLength of 0xFFFFFFFF, the library's way
    // of saying "up to the terminator", takes the whole string.
    const std::string headerText =
        headers == nullptr ? ""
                           : std::string(headers, std::min<std::size_t>(headersLength, std::strlen(headers)));
    // Sized to the full limit beforehand, because the exchange writes straight into this storage;
    // it is cut to the real length afterwards.
    request->reply.assign(ReplyLimit, '\0');
    int length = 0;
    const int status =
        frostoFetch(request->verb.c_str(), request->object.c_str(), headerText.c_str(),
                    static_cast<const char*>(body), body == nullptr ? 0 : static_cast<int>(bodyLength),
                    request->reply.data(), static_cast<int>(ReplyLimit), &length, TotalTimeoutMs);
    // A negative status means there was no answer: -2 is the timeout, anything else counts as no
    // connection. Any other status returns 1, so the caller has to ask httpQueryInfo how the
    // request went.
    if (status < 0) {
        request->reply.clear();
        if (status == -2) {
            fail(ErrorTimeout, "The service did not answer in time");
        } else {
            fail(ErrorCannotConnect, "The service cannot be reached");
        }
        return 0;
    }
    request->reply.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(ReplyLimit))));
    request->readAt = 0;
    request->status = status;
    return 1;
}

int httpQueryInfo(Handle handle, std::uint32_t infoLevel, void* buffer, std::uint32_t* bufferLength,
                  std::uint32_t*) {
    const auto* request = static_cast<const Request*>(handle);
    // The status as a number is the one question answered here; other levels fail, as does asking
    // before an answer has come.
    if (request == nullptr || infoLevel != platform::http::QueryStatusNumber || buffer == nullptr ||
        bufferLength == nullptr || *bufferLength < sizeof(std::uint32_t) || request->status == 0)
        return 0;
    const auto status = static_cast<std::uint32_t>(request->status);
    // Copied as bytes, since the caller's buffer need not be aligned for a 32-bit number.
    std::memcpy(buffer, &status, sizeof status);
    *bufferLength = sizeof status;
    return 1;
}

int internetReadFile(Handle handle, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesRead) {
    auto* request = static_cast<Request*>(handle);
    if (request == nullptr || buffer == nullptr || bytesRead == nullptr) return 0;
    // A full reply of 16384 bytes read 10000 at a time gives 10000, then 6384, then 0. Reading
    // past the end still returns 1, so a count of 0 is how the caller knows it is done.
    const std::size_t count = std::min<std::size_t>(bytesToRead, request->reply.size() - request->readAt);
    std::memcpy(buffer, request->reply.data() + request->readAt, count);
    request->readAt += count;
    *bytesRead = static_cast<std::uint32_t>(count);
    return 1;
}

int internetGetLastResponseInfo(std::uint32_t* error, char* buffer, std::uint32_t* bufferLength) {
    if (error == nullptr || buffer == nullptr || bufferLength == nullptr || *bufferLength == 0) return 0;
    *error = lastError;
    // One byte is kept for the terminator, and the length handed back leaves it out: a buffer of
    // 10 gets "The servi" and the length 9. The earlier check for 0 keeps the subtraction from
    // wrapping.
    const std::size_t count = std::min<std::size_t>(lastErrorText.size(), *bufferLength - 1);
    std::memcpy(buffer, lastErrorText.data(), count);
    buffer[count] = '\0';
    *bufferLength = static_cast<std::uint32_t>(count);
    return 1;
}

int internetCloseHandle(Handle handle) {
    // The fixed handles point at static variables and must not reach the delete. A null handle
    // may, as deleting null does nothing.
    if (handle == &internetHandle || handle == &connectionHandle) return 1;
    delete static_cast<Request*>(handle);
    return 1;
}

struct Function {
    const char* name;
    void* address;
};

// The addresses lose their types here, so a caller has to cast each back to the exact signature
// above: WebAssembly traps on an indirect call whose signature differs. A function added to the
// module needs its exported name in this table to be found.
const Function Functions[] = {
    {"InternetOpenA", reinterpret_cast<void*>(&internetOpen)},
    {"InternetConnectA", reinterpret_cast<void*>(&internetConnect)},
    {"HttpOpenRequestA", reinterpret_cast<void*>(&httpOpenRequest)},
    {"HttpSendRequestA", reinterpret_cast<void*>(&httpSendRequest)},
    {"HttpQueryInfoA", reinterpret_cast<void*>(&httpQueryInfo)},
    {"InternetReadFile", reinterpret_cast<void*>(&internetReadFile)},
    {"InternetGetLastResponseInfoA", reinterpret_cast<void*>(&internetGetLastResponseInfo)},
    {"InternetCloseHandle", reinterpret_cast<void*>(&internetCloseHandle)},
};

}  // namespace

namespace platform {

void* loadLibrary(const char* name) {
    // The name must match exactly, case included; anything else gives null, as for a library that
    // is not there.
    return name != nullptr && std::strcmp(name, "WinINet") == 0 ? &moduleHandle : nullptr;
}

void* findFunction(void* library, const char* name) {
    if (library != &moduleHandle || name == nullptr) return nullptr;
    for (const Function& function : Functions) {
        if (std::strcmp(function.name, name) == 0) return function.address;
    }
    return nullptr;
}

}  // namespace platform

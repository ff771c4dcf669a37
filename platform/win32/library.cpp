// Run-time libraries by name. The game asks only for "WinINet", the system's own
// HTTP library; it is taken from the system folder alone, so a file of the same
// name beside the executable or in the working folder is never loaded instead.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/platform.h"

namespace {

// WinINet waits without end for a server that takes the connection and never
// answers. Every attempt the game makes is bounded as the Linux module is: 15 s
// to connect and 30 s in all, from the opening of its session. Before each step
// of a request (sending, each read of the answer) its timeouts are set to what is
// left of the 30 s, so a server that answers a byte now and then cannot stretch it;
// the wait for the answer's headers, which those bounds do not cover, is left
// when the time is up (boundedSend).
constexpr DWORD ConnectTimeoutMs = 15000;
constexpr DWORD TransferTimeoutMs = 30000;

using InternetSetOptionFn = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);

platform::http::InternetOpenFn systemOpen = nullptr;
platform::http::HttpOpenRequestFn systemOpenRequest = nullptr;
InternetSetOptionFn systemSetOption = nullptr;
platform::http::InternetCloseHandleFn systemClose = nullptr;
platform::http::HttpSendRequestFn systemSend = nullptr;
platform::http::InternetReadFileFn systemRead = nullptr;
ULONGLONG attemptEnds = 0;  // GetTickCount64 at which the attempt under way must be over

// A function of the module by name, as the type it is known to have.
template <typename Function>
Function procedureOf(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Sets the bounds on a session or a request (some versions of the library take
// them only from the request); a handle whose bounds cannot be set is closed, as
// an attempt through it might never end.
void* bounded(void* handle) {
    if (handle == nullptr) return nullptr;
    const struct {
        DWORD option;
        DWORD ms;
    } bounds[] = {{INTERNET_OPTION_CONNECT_TIMEOUT, ConnectTimeoutMs},
                  {INTERNET_OPTION_SEND_TIMEOUT, TransferTimeoutMs},
                  {INTERNET_OPTION_RECEIVE_TIMEOUT, TransferTimeoutMs}};
    for (const auto& bound : bounds) {
        DWORD ms = bound.ms;
        if (systemSetOption(handle, bound.option, &ms, sizeof ms) == FALSE) {
            systemClose(handle);
            return nullptr;
        }
    }
    return handle;
}

void* boundedOpen(const char* agent, std::uint32_t accessType, const char* proxy, const char* proxyBypass,
                  std::uint32_t flags) {
    attemptEnds = GetTickCount64() + TransferTimeoutMs;
    return bounded(systemOpen(agent, accessType, proxy, proxyBypass, flags));
}

// Gives the request what is left of the attempt's time; false when nothing is.
bool withTheTimeLeft(void* request) {
    const ULONGLONG now = GetTickCount64();
    if (now >= attemptEnds) {
        SetLastError(ERROR_INTERNET_TIMEOUT);
        return false;
    }
    const DWORD left = static_cast<DWORD>(attemptEnds - now);
    const struct {
        DWORD option;
        DWORD ms;
    } bounds[] = {{INTERNET_OPTION_CONNECT_TIMEOUT, std::min(left, ConnectTimeoutMs)},
                  {INTERNET_OPTION_SEND_TIMEOUT, left},
                  {INTERNET_OPTION_RECEIVE_TIMEOUT, left}};
    for (const auto& bound : bounds) {
        DWORD ms = bound.ms;
        if (systemSetOption(request, bound.option, &ms, sizeof ms) == FALSE) return false;
    }
    return true;
}

// A send under way on a thread of its own, with its own copies of what it sends.
struct PendingSend {
    void* request;
    std::string headers;
    std::string body;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int result = FALSE;
    DWORD error = 0;
    ~PendingSend() {
        if (done != nullptr) CloseHandle(done);
    }
};

// The library's send also waits for the answer's headers, each wait on the
// connection bounded but not their sum, so a server that trickles its status line
// would hold it for minutes. It runs on a thread of its own, and the attempt gives
// up on it when its time is up; closing the request then ends it (wine's own
// library lets it run on, unheard, until the server stops).
int boundedSend(void* request, const char* headers, std::uint32_t headersLength, const void* body,
                std::uint32_t bodyLength) {
    if (!withTheTimeLeft(request)) return FALSE;
    const auto send = std::make_shared<PendingSend>();
    send->request = request;
    if (headers != nullptr) {
        send->headers.assign(headers,
                             headersLength == ~std::uint32_t{0} ? std::strlen(headers) : headersLength);
    }
    if (body != nullptr) send->body.assign(static_cast<const char*>(body), bodyLength);
    const auto run = [send] {
        send->result = systemSend(send->request, send->headers.empty() ? nullptr : send->headers.data(),
                                  static_cast<std::uint32_t>(send->headers.size()),
                                  send->body.empty() ? nullptr : send->body.data(),
                                  static_cast<std::uint32_t>(send->body.size()));
        send->error = GetLastError();
        SetEvent(send->done);
    };
    if (send->done == nullptr) return FALSE;
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run();
    }
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < attemptEnds ? static_cast<DWORD>(attemptEnds - now) : 0;
    if (WaitForSingleObject(send->done, left) != WAIT_OBJECT_0) {
        SetLastError(ERROR_INTERNET_TIMEOUT);
        return FALSE;
    }
    SetLastError(send->error);
    return send->result;
}

// One read fills the buffer up to the end of the answer, as the library's own does,
// but a byte at a time: the library waits on each read until its whole request is
// there, however long a server takes to trickle it.
int boundedRead(void* request, void* buffer, std::uint32_t bytesToRead, std::uint32_t* bytesRead) {
    if (bytesRead == nullptr) return FALSE;
    *bytesRead = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (*bytesRead < bytesToRead) {
        std::uint32_t got = 0;
        if (!withTheTimeLeft(request) || !systemRead(request, bytes + *bytesRead, 1, &got)) return FALSE;
        if (got == 0) break;
        *bytesRead += got;
    }
    return TRUE;
}

void* boundedOpenRequest(void* connection, const char* verb, const char* object, const char* version,
                         const char* referrer, const char** acceptTypes, std::uint32_t flags,
                         std::uintptr_t context) {
    return bounded(
        systemOpenRequest(connection, verb, object, version, referrer, acceptTypes, flags, context));
}

}  // namespace

namespace platform {

void* loadLibrary(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* findFunction(void* library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    const auto module = static_cast<HMODULE>(library);
    // The functions that start or wait on an attempt come bounded; the others are the library's own.
    const struct {
        const char* name;
        void* bounded;
    } wrapped[] = {{"InternetOpenA", reinterpret_cast<void*>(boundedOpen)},
                   {"HttpOpenRequestA", reinterpret_cast<void*>(boundedOpenRequest)},
                   {"HttpSendRequestA", reinterpret_cast<void*>(boundedSend)},
                   {"InternetReadFile", reinterpret_cast<void*>(boundedRead)}};
    for (const auto& function : wrapped) {
        if (std::strcmp(name, function.name) != 0) continue;
        systemOpen = procedureOf<http::InternetOpenFn>(module, "InternetOpenA");
        systemOpenRequest = procedureOf<http::HttpOpenRequestFn>(module, "HttpOpenRequestA");
        systemSend = procedureOf<http::HttpSendRequestFn>(module, "HttpSendRequestA");
        systemRead = procedureOf<http::InternetReadFileFn>(module, "InternetReadFile");
        systemSetOption = procedureOf<InternetSetOptionFn>(module, "InternetSetOptionA");
        systemClose = procedureOf<http::InternetCloseHandleFn>(module, "InternetCloseHandle");
        if (systemOpen == nullptr || systemOpenRequest == nullptr || systemSend == nullptr ||
            systemRead == nullptr || systemSetOption == nullptr || systemClose == nullptr) {
            return nullptr;
        }
        return function.bounded;
    }
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

}  // namespace platform

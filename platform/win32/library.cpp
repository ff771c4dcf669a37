// Run-time libraries by name. The game asks only for "WinINet", the system's own
// HTTP library; it is taken from the system folder alone, so a file of the same
// name beside the executable or in the working folder is never loaded instead.
#include <windows.h>
#include <wininet.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// WinINet waits without end for a server that takes the connection and never
// answers. Every session the game opens is bounded as the Linux module is: 15 s
// to connect, 30 s for sending the form and for each wait on the answer.
constexpr DWORD ConnectTimeoutMs = 15000;
constexpr DWORD TransferTimeoutMs = 30000;

using InternetSetOptionFn = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);

platform::http::InternetOpenFn systemOpen = nullptr;
platform::http::HttpOpenRequestFn systemOpenRequest = nullptr;
InternetSetOptionFn systemSetOption = nullptr;
platform::http::InternetCloseHandleFn systemClose = nullptr;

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
    return bounded(systemOpen(agent, accessType, proxy, proxyBypass, flags));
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
    const bool open = std::strcmp(name, "InternetOpenA") == 0;
    const bool openRequest = std::strcmp(name, "HttpOpenRequestA") == 0;
    if (open || openRequest) {
        systemOpen = procedureOf<http::InternetOpenFn>(module, "InternetOpenA");
        systemOpenRequest = procedureOf<http::HttpOpenRequestFn>(module, "HttpOpenRequestA");
        systemSetOption = procedureOf<InternetSetOptionFn>(module, "InternetSetOptionA");
        systemClose = procedureOf<http::InternetCloseHandleFn>(module, "InternetCloseHandle");
        if (systemOpen == nullptr || systemOpenRequest == nullptr || systemSetOption == nullptr ||
            systemClose == nullptr) {
            return nullptr;
        }
        return open ? reinterpret_cast<void*>(boundedOpen) : reinterpret_cast<void*>(boundedOpenRequest);
    }
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

}  // namespace platform

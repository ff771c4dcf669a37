// A new game's seed request on Windows: one GET through the system's WinINet,
// loaded from the system folder at the first request, on a thread of its own.
// WinINet's timeouts do not bound every wait on Windows (a server that takes the
// connection and never sends its reply's headers holds HttpSendRequestA for as
// long as it likes), so a timer closes the request handle when the whole
// attempt's time is up, which ends whatever call is waiting on it; wine's WinINet
// is ended by the timeouts instead, which are set as well.
#include <windows.h>
#include <wininet.h>

#include <mutex>
#include <string>

#include "platform/background_reply.h"
#include "platform/platform.h"

namespace {

struct WinInet {
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&HttpOpenRequestA) openRequest = nullptr;
    decltype(&HttpSendRequestA) send = nullptr;
    decltype(&HttpQueryInfoA) queryInfo = nullptr;
    decltype(&InternetReadFile) read = nullptr;
    decltype(&InternetCloseHandle) close = nullptr;
    decltype(&InternetSetOptionA) setOption = nullptr;

    bool complete() const {
        return open && connect && openRequest && send && queryInfo && read && close && setOption;
    }
};

template <typename Function>
void lookUp(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

WinInet loadWinInet() {
    WinInet found;
    const HMODULE module = LoadLibraryExA("wininet.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return found;
    lookUp(module, "InternetOpenA", found.open);
    lookUp(module, "InternetConnectA", found.connect);
    lookUp(module, "HttpOpenRequestA", found.openRequest);
    lookUp(module, "HttpSendRequestA", found.send);
    lookUp(module, "HttpQueryInfoA", found.queryInfo);
    lookUp(module, "InternetReadFile", found.read);
    lookUp(module, "InternetCloseHandle", found.close);
    lookUp(module, "InternetSetOptionA", found.setOption);
    return found;
}

// The request handle of one attempt, closed once: by the attempt when it is
// done, or by its timer when the attempt's time is up.
struct Attempt {
    const WinInet& wininet;
    std::mutex mutex;
    HINTERNET request = nullptr;

    void closeRequest() {
        const std::lock_guard<std::mutex> lock(mutex);
        if (request != nullptr) wininet.close(request);
        request = nullptr;
    }
};

void CALLBACK timeIsUp(void* attempt, BOOLEAN) {
    static_cast<Attempt*>(attempt)->closeRequest();
}

bool readReply(const WinInet& wininet, HINTERNET request, std::string& reply) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!wininet.queryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                           nullptr) ||
        status != 200)
        return false;
    char bytes[platform::MaxSeedReplyBytes];
    DWORD kept = 0;
    while (kept < sizeof bytes) {
        DWORD got = 0;
        if (!wininet.read(request, bytes + kept, sizeof bytes - kept, &got)) return false;
        if (got == 0) break;
        kept += got;
    }
    reply.assign(bytes, kept);
    return true;
}

// The library's own bounds, which hold every wait where they hold at all (under
// wine they do; Windows does not apply them to the wait for the reply's headers).
bool boundedByTheLibrary(const WinInet& wininet, HINTERNET request) {
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        DWORD ms = platform::SeedRequestTimeoutMs;
        if (!wininet.setOption(request, option, &ms, sizeof ms)) return false;
    }
    return true;
}

// Sends the request and reads the reply, with the timer running from the send on.
bool exchange(Attempt& attempt, std::string& reply) {
    if (!boundedByTheLibrary(attempt.wininet, attempt.request)) return false;
    HANDLE timer = nullptr;
    if (!CreateTimerQueueTimer(&timer, nullptr, timeIsUp, &attempt, platform::SeedRequestTimeoutMs, 0,
                               WT_EXECUTEONLYONCE)) {
        return false;  // an attempt nothing could end is never made
    }
    const bool answered = attempt.wininet.send(attempt.request, nullptr, 0, nullptr, 0) &&
                          readReply(attempt.wininet, attempt.request, reply);
    // Waits for a timer call under way, so none comes after the attempt is gone.
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
    return answered;
}

bool ask(const std::string& host, std::uint16_t port, const std::string& path, std::string& reply) {
    static const WinInet wininet = loadWinInet();
    if (!wininet.complete()) return false;
    HINTERNET session = wininet.open("Frosto", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET connection = session == nullptr ? nullptr
                                              : wininet.connect(session, host.c_str(), port, nullptr, nullptr,
                                                                INTERNET_SERVICE_HTTP, 0, 0);
    bool answered = false;
    if (connection != nullptr) {
        Attempt attempt{wininet, {}, nullptr};
        const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                            INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
        attempt.request =
            wininet.openRequest(connection, "GET", path.c_str(), nullptr, nullptr, nullptr, flags, 0);
        answered = attempt.request != nullptr && exchange(attempt, reply);
        attempt.closeRequest();
        wininet.close(connection);
    }
    if (session != nullptr) wininet.close(session);
    return answered;
}

platform::BackgroundReply& seedReply() {
    static platform::BackgroundReply reply;
    return reply;
}

}  // namespace

namespace platform {

void startSeedRequest(const char* host, std::uint16_t port, const char* path) {
    if (host == nullptr || path == nullptr) return;
    seedReply().start([host = std::string(host), port, path = std::string(path)](std::string& reply) {
        return ask(host, port, path, reply);
    });
}

bool takeSeedReply(std::string& reply) {
    return seedReply().take(reply);
}

}  // namespace platform

// libcurl is reached only through the entries looked up here; <curl/curl.h> gives
// the types and option numbers, never a link-time dependency.
#include "platform/http/curl_module.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/platform.h"

namespace curlmodule {
namespace {

constexpr std::size_t KeptReplyBytes = 16384;

struct Curl {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    // Variadic, so the compiler converts nothing to the type an option expects: numbers must be
    // passed as long, hence 1L and the cast of the body length in httpSendRequest.
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easyPerform)(CURL* handle);
    CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...);
    void (*easyCleanup)(CURL* handle);
    const char* (*easyStrerror)(CURLcode code);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
};

Curl curl;
std::atomic<bool> loaded{false};
// Both bounds are read afresh by each send, so a change applies from the next request on,
// whichever handle it uses.
long connectTimeoutMs = ConnectTimeoutMs;
long totalTimeoutMs = TotalTimeoutMs;

template <typename Entry>
bool lookUp(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

// The score attempt and a new game's seed request may both be the first to load it.
std::mutex loading;

bool loadCurl() {
    const std::lock_guard<std::mutex> lock(loading);
    if (loaded) return true;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    Curl found{};
    if (!lookUp(library, "curl_global_init", found.globalInit) ||
        !lookUp(library, "curl_easy_init", found.easyInit) ||
        !lookUp(library, "curl_easy_setopt", found.easySetopt) ||
        !lookUp(library, "curl_easy_perform", found.easyPerform) ||
        !lookUp(library, "curl_easy_getinfo", found.easyGetinfo) ||
        !lookUp(library, "curl_easy_cleanup", found.easyCleanup) ||
        !lookUp(library, "curl_easy_strerror", found.easyStrerror) ||
        !lookUp(library, "curl_slist_append", found.slistAppend) ||
        !lookUp(library, "curl_slist_free_all", found.slistFreeAll) ||
        found.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        dlclose(library);
        return false;
    }
    curl = found;
    loaded = true;
    return true;
}

// ---- Handles: one small object per kind, closed by InternetCloseHandle.

enum class Kind { Internet, Connection, Request };

// The common start of each handle object, which lets a bare pointer be asked for its kind before
// it is cast further. The destructor is not virtual, so an object must be deleted as its own type,
// as internetCloseHandle does.
struct Handle {
    explicit Handle(Kind k) : kind(k) {}
    Kind kind;
};

struct Internet : Handle {
    Internet() : Handle(Kind::Internet) {}
    std::string agent;
};

// Holds its own copy of the agent, as Request does too, so a parent handle may be closed while
// those made from it are still in use.
struct Connection : Handle {
    Connection() : Handle(Kind::Connection) {}
    std::string agent;
    std::string host;
    std::uint16_t port = 80;
};

struct Request : Handle {
    Request() : Handle(Kind::Request) {}
    std::string agent;
    std::string url;
    std::string reply;
    std::size_t replyLimit = KeptReplyBytes;
    std::size_t readOffset = 0;
    bool replyFull = false;
    long httpStatus = 0;  // 0 until a reply's status line has arrived
};

// Turns a caller's handle back into its object, or gives null for a null handle or one of another
// kind, for example a connection passed where a request is wanted.
template <typename Wanted>
Wanted* as(platform::http::Handle handle, Kind kind) {
    auto* base = static_cast<Handle*>(handle);
    return base && base->kind == kind ? static_cast<Wanted*>(base) : nullptr;
}

// ---- The last failure of each thread.

struct LastError {
    std::uint32_t number = 0;
    char text[CURL_ERROR_SIZE] = "";
};
thread_local LastError lastError;

// Prefers the detailed text and falls back on curl's general text for the code when the detail is
// null or empty. A text too long is cut to fit. Successful calls do not clear the record, so it
// means something only after a failure.
void setError(CURLcode code, const char* detail) {
    lastError.number = static_cast<std::uint32_t>(ErrorBase + static_cast<unsigned long>(code));
    const char* text = detail && detail[0] ? detail : curl.easyStrerror(code);
    std::snprintf(lastError.text, sizeof lastError.text, "%s", text);
}

// The host and object come from the game, but a stray space or control
// character would change the request, so only plain address characters pass.
bool isPlainHost(const char* host) {
    if (!host || !host[0]) return false;
    for (const char* p = host; *p; ++p) {
        const char c = *p;
        // A colon is refused as well, so "host:81" fails and the port can come only through its
        // own argument.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.'))
            return false;
    }
    return true;
}

// Passes a path that starts with a slash and holds only character codes 33 to 126: "/a%20b"
// passes, "/a b" does not.
bool isPlainObject(const char* object) {
    if (!object || object[0] != '/') return false;
    for (const char* p = object; *p; ++p) {
        if (static_cast<unsigned char>(*p) <= ' ' || static_cast<unsigned char>(*p) >= 127) return false;
    }
    return true;
}

std::size_t keepReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = request->replyLimit - request->reply.size();
    request->reply.append(data, std::min(bytes, room));
    if (request->reply.size() < request->replyLimit) return bytes;
    // Everything that will ever be read has arrived: stop the transfer here.
    request->replyFull = true;
    return 0;
}

// ---- The eight functions.

platform::http::Handle internetOpen(const char* agent, std::uint32_t, const char*, const char*,
                                    std::uint32_t) {
    // Fails without recording an error, as no curl text can be looked up before the library is
    // loaded.
    if (!loaded) return nullptr;
    auto* internet = new Internet;
    internet->agent = agent ? agent : "";
    return internet;
}

// Only checks and remembers the address; no connection is made until the request is sent. The
// unnamed parameters are ignored, and port 0 means the default port.
platform::http::Handle internetConnect(platform::http::Handle internetHandle, const char* host,
                                       std::uint16_t port, const char*, const char*, std::uint32_t service,
                                       std::uint32_t, std::uintptr_t) {
    const auto* internet = as<Internet>(internetHandle, Kind::Internet);
    if (!internet || service != platform::http::ServiceHttp || !isPlainHost(host)) {
        setError(CURLE_URL_MALFORMAT, "not an internet handle, or not a plain HTTP host name");
        return nullptr;
    }
    auto* connection = new Connection;
    connection->agent = internet->agent;
    connection->host = host;
    connection->port = port == 0 ? platform::http::DefaultPort : port;
    return connection;
}

platform::http::Handle httpOpenRequest(platform::http::Handle connectionHandle, const char* verb,
                                       const char* object, const char*, const char*, const char**,
                                       std::uint32_t, std::uintptr_t) {
    const auto* connection = as<Connection>(connectionHandle, Kind::Connection);
    if (!connection || !verb || std::strcmp(verb, "POST") != 0 || !isPlainObject(object)) {
        setError(CURLE_URL_MALFORMAT, "only a POST to a plain path on a connection is supported");
        return nullptr;
    }
    auto* request = new Request;
    request->agent = connection->agent;
    request->url = "http://" + connection->host + ":" + std::to_string(connection->port) + object;
    return request;
}

// Adds each line of the header text ("\r\n" between lines); the length may be
// (uint32_t)-1 for a terminated text, as in WinINet.
curl_slist* headerLines(const char* headers, std::uint32_t length) {
    if (!headers) return nullptr;
    const std::string text(headers, length == UINT32_MAX ? std::strlen(headers) : length);
    curl_slist* lines = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // Empty lines are skipped, so a trailing "\r\n" adds nothing: "A: 1\r\n\r\nB: 2" gives two
        // lines. curl copies the text, so the temporary string may go at once.
        if (end > start) lines = curl.slistAppend(lines, text.substr(start, end - start).c_str());
        start = end + 2;
    }
    // No "Expect: 100-continue" round trip: the form is small and the server simple.
    return curl.slistAppend(lines, "Expect:");
}

// An easy handle for one exchange of `request`, its reply kept in it, within the
// bounds; null (the error set) when curl cannot make one.
CURL* startExchange(Request& request, char* detail, long connectMs, long totalMs) {
    CURL* easy = curl.easyInit();
    if (!easy) {
        setError(CURLE_FAILED_INIT, nullptr);
        return nullptr;
    }
    request.reply.clear();
    request.readOffset = 0;
    request.replyFull = false;
    request.httpStatus = 0;
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easySetopt(easy, CURLOPT_USERAGENT, request.agent.c_str());
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, totalMs);
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, keepReply);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &request);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, detail);
    return easy;
}

// Runs the exchange and releases the handle; true when a reply arrived.
bool finishExchange(CURL* easy, Request& request, const char* detail) {
    CURLcode result = curl.easyPerform(easy);
    if (result == CURLE_WRITE_ERROR && request.replyFull) result = CURLE_OK;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &request.httpStatus);
    curl.easyCleanup(easy);
    if (result != CURLE_OK) {
        setError(result, detail);
        return false;
    }
    return true;
}

int httpSendRequest(platform::http::Handle requestHandle, const char* headers, std::uint32_t headersLength,
                    const void* body, std::uint32_t bodyLength) {
    auto* request = as<Request>(requestHandle, Kind::Request);
    if (!request) {
        setError(CURLE_BAD_FUNCTION_ARGUMENT, "not a request handle");
        return 0;
    }
    char detail[CURL_ERROR_SIZE] = "";
    CURL* easy = startExchange(*request, detail, connectTimeoutMs, totalTimeoutMs);
    if (!easy) return 0;
    curl_slist* lines = headerLines(headers, headersLength);
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, lines);
    curl.easySetopt(easy, CURLOPT_POST, 1L);
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? bodyLength : 0));
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, body ? body : "");
    const bool replied = finishExchange(easy, *request, detail);
    curl.slistFreeAll(lines);
    return replied ? 1 : 0;
}

int internetReadFile(platform::http::Handle requestHandle, void* buffer, std::uint32_t bytesToRead,
                     std::uint32_t* bytesRead) {
    auto* request = as<Request>(requestHandle, Kind::Request);
    if (!request || !buffer || !bytesRead) {
        setError(CURLE_BAD_FUNCTION_ARGUMENT, "not a request handle");
        return 0;
    }
    // Takes what is left or what was asked for, whichever is less. A 10-byte reply read 4 bytes at
    // a time gives 4, 4, 2 and then 0; that last call still returns 1, so zero bytes mark the end.
    const std::size_t count = std::min<std::size_t>(bytesToRead, request->reply.size() - request->readOffset);
    std::memcpy(buffer, request->reply.data() + request->readOffset, count);
    request->readOffset += count;
    *bytesRead = static_cast<std::uint32_t>(count);
    return 1;
}

// Only the reply's status is asked for, as a number.
int httpQueryInfo(platform::http::Handle requestHandle, std::uint32_t infoLevel, void* buffer,
                  std::uint32_t* bufferLength, std::uint32_t*) {
    const auto* request = as<Request>(requestHandle, Kind::Request);
    if (!request || infoLevel != platform::http::QueryStatusNumber || !buffer || !bufferLength ||
        *bufferLength < sizeof(std::uint32_t)) {
        setError(CURLE_BAD_FUNCTION_ARGUMENT, "only the status of a request's reply can be asked for");
        return 0;
    }
    if (request->httpStatus <= 0) {
        setError(CURLE_RECV_ERROR, "no reply has arrived");
        return 0;
    }
    const auto status = static_cast<std::uint32_t>(request->httpStatus);
    // Copied bytewise, so the caller's buffer needs no particular alignment.
    std::memcpy(buffer, &status, sizeof status);
    *bufferLength = sizeof status;
    return 1;
}

// On entry the length is the buffer's size including the closing zero, on return the text's length
// without it. A 20-character text in a buffer of 8 is cut to 7 characters and 7 is reported. A bad
// argument returns 0 and leaves the recorded error alone.
int internetGetLastResponseInfo(std::uint32_t* error, char* buffer, std::uint32_t* bufferLength) {
    if (!error || !buffer || !bufferLength || *bufferLength == 0) return 0;
    const std::size_t length = std::min<std::size_t>(std::strlen(lastError.text), *bufferLength - 1);
    std::memcpy(buffer, lastError.text, length);
    buffer[length] = '\0';
    *error = lastError.number;
    *bufferLength = static_cast<std::uint32_t>(length);
    return 1;
}

// Frees this one object only; handles made from it must be closed on their own.
int internetCloseHandle(platform::http::Handle handle) {
    auto* base = static_cast<Handle*>(handle);
    if (!base) return 0;
    switch (base->kind) {
        case Kind::Internet:
            delete static_cast<Internet*>(base);
            break;
        case Kind::Connection:
            delete static_cast<Connection*>(base);
            break;
        case Kind::Request:
            delete static_cast<Request*>(base);
            break;
    }
    return 1;
}

// find hands the functions out as void*, which loses their types, so these checks are what ties
// each signature to the type declared for callers.
static_assert(std::is_same_v<decltype(&internetOpen), platform::http::InternetOpenFn>);
static_assert(std::is_same_v<decltype(&internetConnect), platform::http::InternetConnectFn>);
static_assert(std::is_same_v<decltype(&internetReadFile), platform::http::InternetReadFileFn>);
static_assert(
    std::is_same_v<decltype(&internetGetLastResponseInfo), platform::http::InternetGetLastResponseInfoFn>);
static_assert(std::is_same_v<decltype(&httpOpenRequest), platform::http::HttpOpenRequestFn>);
static_assert(std::is_same_v<decltype(&httpSendRequest), platform::http::HttpSendRequestFn>);
static_assert(std::is_same_v<decltype(&internetCloseHandle), platform::http::InternetCloseHandleFn>);
static_assert(std::is_same_v<decltype(&httpQueryInfo), platform::http::HttpQueryInfoFn>);

struct Entry {
    const char* name;
    void* function;
};

// The module handed out by open(): one static object, its address is the handle.
int theModule;

}  // namespace

// Repeated opens give the same address, and there is no count of them to balance.
void* open() {
    return loadCurl() ? &theModule : nullptr;
}

// Names are compared exactly, case and the final "A" included. A module pointer other than the one
// from open gives null.
void* find(void* module, const char* name) {
    if (module != &theModule || !name) return nullptr;
    const Entry entries[] = {
        {"InternetOpenA", reinterpret_cast<void*>(&internetOpen)},
        {"InternetConnectA", reinterpret_cast<void*>(&internetConnect)},
        {"InternetReadFile", reinterpret_cast<void*>(&internetReadFile)},
        {"InternetGetLastResponseInfoA", reinterpret_cast<void*>(&internetGetLastResponseInfo)},
        {"HttpOpenRequestA", reinterpret_cast<void*>(&httpOpenRequest)},
        {"HttpSendRequestA", reinterpret_cast<void*>(&httpSendRequest)},
        {"InternetCloseHandle", reinterpret_cast<void*>(&internetCloseHandle)},
        {"HttpQueryInfoA", reinterpret_cast<void*>(&httpQueryInfo)},
    };
    for (const auto& entry : entries) {
        if (std::strcmp(entry.name, name) == 0) return entry.function;
    }
    return nullptr;
}

bool get(const char* host, std::uint16_t port, const char* path, long timeoutMs, std::size_t maxBytes,
         std::string& body) {
    if (!loadCurl() || !isPlainHost(host) || !isPlainObject(path)) return false;
    Request request;
    request.agent = "Frosto";
    request.url = "http://" + std::string(host) + ":" + std::to_string(port) + path;
    request.replyLimit = maxBytes;
    char detail[CURL_ERROR_SIZE] = "";
    CURL* easy = startExchange(request, detail, timeoutMs, timeoutMs);
    if (!easy || !finishExchange(easy, request, detail) || request.httpStatus != 200) return false;
    body = std::move(request.reply);
    return true;
}

void setTimeouts(long connectMs, long totalMs) {
    connectTimeoutMs = connectMs;
    totalTimeoutMs = totalMs;
}

}  // namespace curlmodule

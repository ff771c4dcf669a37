/*
 * Resolves the WinINet functions into one static table and hands out pointers to it.
 * loadHttpLibrary does the lookups and reports a failure through the record; httpLibrary only
 * returns what an earlier load has published.
 */
#include "online/http_library.h"

#include <cstdio>

namespace {

HttpLibrary library;
bool loaded = false;

void fail(ScoreRecord& record, const char* message) {
    record.status = -1;
    std::snprintf(record.message, sizeof record.message, "%s", message);
}

// Looks one function up; on a miss stores that function's message and returns false.
template <typename Function>
bool find(void* module, const char* name, Function& entry, ScoreRecord& record) {
    entry = reinterpret_cast<Function>(platform::findFunction(module, name));
    if (entry) return true;
    char message[MessageCapacity];
    std::snprintf(message, sizeof message, "Kunde inte hitta funktionen %s i WinInet.dll", name);
    fail(record, message);
    return false;
}

}  // namespace

const HttpLibrary* loadHttpLibrary(ScoreRecord& record) {
    // A repeated call leaves the record untouched, so an old status or message in it stays.
    if (loaded) return &library;
    void* module = platform::loadLibrary("WinINet");
    if (!module) {
        fail(record, "Kunde inte hitta WinInet.dll");
        return nullptr;
    }
    // Filled locally and copied only when complete, so a failed lookup never leaves a half-filled
    // shared table.
    HttpLibrary found;
    // The chain stops at the first miss, so the message names that function.
    if (!find(module, "InternetOpenA", found.internetOpen, record) ||
        !find(module, "InternetConnectA", found.internetConnect, record) ||
        !find(module, "InternetReadFile", found.internetReadFile, record) ||
        !find(module, "InternetGetLastResponseInfoA", found.internetGetLastResponseInfo, record) ||
        !find(module, "HttpOpenRequestA", found.httpOpenRequest, record) ||
        !find(module, "HttpSendRequestA", found.httpSendRequest, record) ||
        !find(module, "InternetCloseHandle", found.internetCloseHandle, record) ||
        !find(module, "HttpQueryInfoA", found.httpQueryInfo, record)) {
        return nullptr;
    }
    library = found;
    loaded = true;
    return &library;
}

const HttpLibrary* httpLibrary() {
    return loaded ? &library : nullptr;
}

// Cleared in place: a pointer handed out earlier stays valid but then sees null entries.
void forgetHttpLibrary() {
    library = HttpLibrary{};
    loaded = false;
}

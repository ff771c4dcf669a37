// The HTTP module "WinINet", found by name through the run-time library service.
// Once all eight functions have been found it stays loaded for the run; after a
// failed load the next attempt tries again.
#pragma once

#include "online/score_record.h"
#include "platform/platform.h"

struct HttpLibrary {
    platform::http::InternetOpenFn internetOpen = nullptr;
    platform::http::InternetConnectFn internetConnect = nullptr;
    platform::http::InternetReadFileFn internetReadFile = nullptr;
    platform::http::InternetGetLastResponseInfoFn internetGetLastResponseInfo = nullptr;
    platform::http::HttpOpenRequestFn httpOpenRequest = nullptr;
    platform::http::HttpSendRequestFn httpSendRequest = nullptr;
    platform::http::InternetCloseHandleFn internetCloseHandle = nullptr;
    platform::http::HttpQueryInfoFn httpQueryInfo = nullptr;
};

// The loaded module, or null with status -1 and the loading message in the record.
const HttpLibrary* loadHttpLibrary(ScoreRecord& record);

// The module as loaded by the last successful loadHttpLibrary, or null.
const HttpLibrary* httpLibrary();

// Forgets the loaded module, so that the next attempt loads it again. Only tests
// need this: the game loads the module at most once per run.
void forgetHttpLibrary();

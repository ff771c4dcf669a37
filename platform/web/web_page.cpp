// A web page opens in a new tab of the player's browser; the game goes on.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/web/page_text.h"

EM_JS(void, frostoOpenTab, (const char* url), { Module.frostoPage.openTab(UTF8ToString(url)); });

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    frostoOpenTab(web::utf8(url).c_str());
}

}  // namespace platform

// A web page opens in a new tab of the player's browser; the game goes on.
#include "platform/platform.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_text.h"

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    frostoOpenTab(web::utf8(url).c_str());
}

}  // namespace platform

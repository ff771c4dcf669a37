// Web pages open in the user's browser through xdg-open. FLTK starts it by fork
// and exec, with the address as its one argument (no shell), and does not wait
// for the browser; the intermediate child is reaped at once, so none is left over.
#include <FL/filename.H>

#include <string>

#include "platform/desktop/text_encoding.h"
#include "platform/platform.h"

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    char problem[256] = {};
    if (!fl_open_uri(desktop::utf8FromWindows1252(url).c_str(), problem, sizeof problem)) {
        debugText((std::string("cannot open the web page: ") + problem).c_str());
    }
}

}  // namespace platform

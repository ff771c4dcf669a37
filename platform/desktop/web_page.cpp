// Web pages open in the user's browser through xdg-open. FLTK starts it by fork
// and exec, with the address as its one argument (no shell), and does not wait
// for the browser; the intermediate child is reaped at once, so none is left over.
#include <FL/filename.H>

#include <string>

#include "platform/formats/text_encoding.h"
#include "platform/platform.h"

namespace platform {

void openWebPage(const char* url) {
    if (url == nullptr || *url == '\0') return;
    char problem[256] = {};
    if (fl_open_uri(formats::utf8FromWindows1252(url).c_str(), problem, sizeof problem)) return;
    // The query may hold what the player typed (an e-mail address), and FLTK's
    // own text repeats the whole address: the line names the page alone.
    const std::string address(url);
    debugText(
        ("cannot open the web page " + address.substr(0, address.find('?')) + ": no browser could be started")
            .c_str());
}

}  // namespace platform

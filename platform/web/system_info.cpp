// What the browser program tells of its machine, its debug lines and its output.
#include "platform/platform.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_text.h"

namespace platform {

// WebAssembly is a 32-bit machine of its own; the nearest in the Windows
// numbering is the 32-bit Intel family.
int processorType() {
    return 586;
}

void debugText(const char* text) {
    if (text == nullptr || *text == '\0') return;
    frostoConsoleLine(web::utf8(text).c_str());
}

// The page is started with no command line, so nothing asks for this; were it
// asked, the browser's console is the page's standard output.
void standardOutput(const char* text) {
    debugText(text);
}

}  // namespace platform

// The thread's message queue. A menu held open or a window being dragged is the
// system's own modal loop inside a dispatch, so the game stands still meanwhile.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

bool messageWaiting() {
    MSG message;
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

int takeMessage(int& exitCode) {
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == -1) return -1;
    if (result == 0) {
        exitCode = static_cast<int>(message.wParam);
        return 0;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return 1;
}

void waitForEvent() {
    // Also for messages already looked at and left in the queue, which WaitMessage would sleep over.
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void postQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

}  // namespace platform

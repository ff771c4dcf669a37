// The keys the game reads. The page keeps their state as keydown and keyup tell
// it, also while the program is suspended; the program only asks.
#include <emscripten.h>

#include "platform/platform.h"

// 1 when the key is held or was pressed since the last question about it.
EM_JS(int, frostoKeyState, (int key), { return Module.frostoPage.keyState(key); });

namespace platform {

bool keyState(Key key) {
    return frostoKeyState(static_cast<int>(key)) != 0;
}

}  // namespace platform

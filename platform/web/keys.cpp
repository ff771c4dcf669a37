// The keys the game reads. The page keeps their state as keydown and keyup tell
// it, also while the program is suspended; the program only asks.
#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {

bool keyState(Key key) {
    return frostoKeyState(static_cast<int>(key)) != 0;
}

}  // namespace platform

#include "platform/win32/gamepad.h"

#include <array>

#include "platform/win32/gamepad_keys.h"

namespace {

using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

// Asking an empty slot is slow in XInput, so an empty slot is asked again only
// this often; a connected one on every look.
constexpr ULONGLONG EmptySlotRetryMs = 2000;

struct Slot {
    bool connected = false;
    ULONGLONG lastAskedMs = 0;
    XINPUT_STATE state{};
};

GetStateFn getState = nullptr;
bool loadTried = false;
std::array<Slot, XUSER_MAX_COUNT> slots;

bool loadXInput() {
    if (loadTried) return getState != nullptr;
    loadTried = true;
    for (const char* name : {"xinput1_4.dll", "xinput9_1_0.dll"}) {
        void* library = platform::loadLibrary(name);
        if (library == nullptr) continue;
        getState = reinterpret_cast<GetStateFn>(platform::findFunction(library, "XInputGetState"));
        if (getState != nullptr) return true;
    }
    return false;
}

void look(DWORD user, Slot& slot, ULONGLONG now) {
    if (!slot.connected && slot.lastAskedMs != 0 && now - slot.lastAskedMs < EmptySlotRetryMs) return;
    slot.lastAskedMs = now;
    slot.connected = getState(user, &slot.state) == ERROR_SUCCESS;
}

}  // namespace

namespace win32 {

bool gamepadHolds(platform::Key key) {
    if (!loadXInput()) return false;
    const ULONGLONG now = GetTickCount64();
    bool held = false;
    for (DWORD user = 0; user < slots.size(); ++user) {
        Slot& slot = slots[user];
        look(user, slot, now);
        held = held || (slot.connected && padHolds(slot.state.Gamepad, key));
    }
    return held;
}

}  // namespace win32

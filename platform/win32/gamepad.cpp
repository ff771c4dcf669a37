#include "platform/win32/gamepad.h"

#include <algorithm>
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

// The game asks about a dozen keys a frame: queries this close to the last look
// at the pads belong to the same round and are answered from it.
constexpr ULONGLONG BurstMs = 10;
ULONGLONG lastLookMs = 0;
bool looked = false;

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
    if (!looked || now - lastLookMs >= BurstMs) {
        for (DWORD user = 0; user < slots.size(); ++user) look(user, slots[user], now);
        lastLookMs = now;
        looked = true;
    }
    return std::any_of(slots.begin(), slots.end(),
                       [&](const Slot& slot) { return slot.connected && padHolds(slot.state.Gamepad, key); });
}

}  // namespace win32

// The resources linked into the executable, found with the system's resource
// functions. A locked resource stays valid for the whole run.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/game_window.h"
#include "platform/win32/wide_text.h"

namespace {

// Four of the kinds are types Win32 predefines; it has none for waves, so those are looked up
// under the type name "WAVE".
LPCWSTR typeOf(platform::ResourceType type) {
    switch (type) {
        case platform::ResourceType::RcData:
            return RT_RCDATA;
        case platform::ResourceType::Bitmap:
            return RT_BITMAP;
        case platform::ResourceType::Wave:
            return L"WAVE";
        case platform::ResourceType::Menu:
            return RT_MENU;
        case platform::ResourceType::Dialog:
            return RT_DIALOG;
    }
    return nullptr;
}

}  // namespace

namespace platform {

// `bytes` is written only when the result is Found; on Missing or Unreadable the caller's value
// stays as it was.
ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    const HINSTANCE instance = win32::programInstance();
    // Declared out here because `resourceName` may point into it until FindResourceW has returned.
    std::wstring text;
    if (name.text != nullptr) {
        text = win32::wideFromWindows1252(name.text);
        if (text.empty()) return ResourceLookup::Missing;
    } else if (name.id <= 0 || name.id > 0xFFFF) {
        // An integer name has 16 bits: without this check the WORD cast below would turn 0x10001
        // into 1 and find another resource.
        return ResourceLookup::Missing;
    }
    const LPCWSTR resourceName =
        name.text != nullptr ? text.c_str() : MAKEINTRESOURCEW(static_cast<WORD>(name.id));
    const HRSRC found = FindResourceW(instance, resourceName, typeOf(type));
    if (found == nullptr) return ResourceLookup::Missing;
    const HGLOBAL loaded = LoadResource(instance, found);
    const void* locked = loaded != nullptr ? LockResource(loaded) : nullptr;
    // The resource exists at this point, so a failure to load or lock it is told apart from
    // Missing.
    if (locked == nullptr) return ResourceLookup::Unreadable;
    bytes = {static_cast<const std::uint8_t*>(locked),
             static_cast<std::size_t>(SizeofResource(instance, found))};
    return ResourceLookup::Found;
}

}  // namespace platform

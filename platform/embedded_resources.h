// The resources built into the executable, found by (type, id). Used by the
// backends to serve platform::findResource.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform::embedded {

struct Resource {
    ResourceType type;
    int id;
    const std::uint8_t* data;
    std::size_t size;
};

// The window's icon: the Windows program's icon file, which the Linux program
// gives the window manager. RCDATA; the game itself never draws it.
constexpr int WindowIconFile = 2;

// Defined by the resource embedder's generated source.
extern const Resource table[];
extern const std::size_t tableSize;

// Null when there is no such resource.
const Resource* find(ResourceType type, int id);

// findResource over the embedded resources alone: only numbered ones are
// embedded, so a text name is Missing. Embedded bytes are always readable.
ResourceLookup lookUp(ResourceType type, const ResourceName& name, ResourceBytes& bytes);

}  // namespace platform::embedded

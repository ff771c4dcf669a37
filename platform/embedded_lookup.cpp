// The resources built into the executable, for the backends that have no
// resources of the system's own. Embedded bytes are always readable.
#include "platform/embedded_resources.h"

namespace platform {

// Only numbered resources are embedded; a text name is left to the picture
// loader's file fallback.
ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    return embedded::lookUp(type, name, bytes);
}

}  // namespace platform

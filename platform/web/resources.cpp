// The resources built into the program. Embedded bytes are always readable.
#include "platform/embedded_resources.h"

namespace platform {

ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    if (name.text != nullptr) return ResourceLookup::Missing;
    const embedded::Resource* resource = embedded::find(type, name.id);
    if (resource == nullptr) return ResourceLookup::Missing;
    bytes = {resource->data, resource->size};
    return ResourceLookup::Found;
}

}  // namespace platform

/*
 * Searches the embedded table from its start by type and number, the first match winning; lookUp
 * puts that search behind a name that may be text.
 */
#include "platform/embedded_resources.h"

namespace platform::embedded {

const Resource* find(ResourceType type, int id) {
    for (std::size_t i = 0; i < tableSize; ++i) {
        if (table[i].type == type && table[i].id == id) return &table[i];
    }
    return nullptr;
}

ResourceLookup lookUp(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    // On Missing, here and below, bytes keeps what the caller had in it.
    if (name.text != nullptr) return ResourceLookup::Missing;
    const Resource* resource = find(type, name.id);
    if (resource == nullptr) return ResourceLookup::Missing;
    bytes = {resource->data, resource->size};
    return ResourceLookup::Found;
}

}  // namespace platform::embedded

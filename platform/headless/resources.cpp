/*
 * Looks a resource up first among those a test has added, then, for a numbered one, in the
 * embedded table unless the test has hidden that number. Hiding affects the embedded table alone,
 * so an added resource still answers under a hidden number.
 */
#include <algorithm>
#include <cstring>

#include "platform/embedded_resources.h"
#include "platform/headless/headless_state.h"

using headless::detail::state;

namespace platform {

ResourceLookup findResource(ResourceType type, const ResourceName& name, ResourceBytes& bytes) {
    for (const auto& extra : state().extraResources) {
        // An added resource with a text has its id stored as 0, so without the check for an empty
        // text a lookup of number 0 would match it.
        const bool sameName = name.text ? extra.text == name.text : extra.text.empty() && extra.id == name.id;
        if (extra.type != type || !sameName) continue;
        if (!extra.readable) return ResourceLookup::Unreadable;
        bytes = {extra.bytes.data(), extra.bytes.size()};
        return ResourceLookup::Found;
    }
    // Embedded resources are found by number only, so a text that no added resource matched ends
    // here.
    if (name.text) return ResourceLookup::Missing;
    const auto& hidden = state().hiddenResources;
    if (std::find(hidden.begin(), hidden.end(), std::make_pair(type, name.id)) != hidden.end()) {
        return ResourceLookup::Missing;
    }
    const embedded::Resource* resource = embedded::find(type, name.id);
    if (!resource) return ResourceLookup::Missing;
    bytes = {resource->data, resource->size};
    return ResourceLookup::Found;
}

}  // namespace platform

namespace headless {

void addResource(platform::ResourceType type, const platform::ResourceName& name,
                 std::vector<std::uint8_t> bytes, bool readable) {
    // Later additions win: put them first.
    auto& extras = detail::state().extraResources;
    extras.insert(extras.begin(),
                  {type, name.text ? 0 : name.id, name.text ? name.text : "", std::move(bytes), readable});
}

void hideResource(platform::ResourceType type, int id) {
    detail::state().hiddenResources.emplace_back(type, id);
}

}  // namespace headless

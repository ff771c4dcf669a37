#include "platform/embedded_resources.h"

namespace platform::embedded {

const Resource* find(ResourceType type, int id) {
    for (std::size_t i = 0; i < tableSize; ++i) {
        if (table[i].type == type && table[i].id == id) return &table[i];
    }
    return nullptr;
}

}  // namespace platform::embedded

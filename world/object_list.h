// The lists that hold every game object and together own them. An object counts
// the lists that hold it; the last list that drops a dead object deletes it.
#pragma once

#include <cstdint>

#include "world/game_object.h"

struct ObjectNode {
    ObjectNode* prevNode = nullptr;
    ObjectNode* nextNode = nullptr;
    GameObject* object = nullptr;
};

class ObjectList {
public:
    ObjectList() = default;
    virtual ~ObjectList();

    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Puts the object at `index` (0 to count()). False, and nothing changed, when the
    // index is beyond the end or no node can be allocated.
    bool insertAt(GameObject* object, std::int32_t index);
    // Unlinks the node at `index` and returns its object, untouched; null when out of range.
    GameObject* removeAt(std::int32_t index);
    std::int32_t count() const { return nodeCount; }

    void rewind() { cursor = head; }
    // For a walk that must leave the cursor alone.
    const ObjectNode* first() const { return head; }
    GameObject* next() {
        if (cursor == nullptr) return nullptr;
        GameObject* object = cursor->object;
        cursor = cursor->nextNode;
        return object;
    }

    void markAllDead();
    // Drops the dead objects, deleting those no other list holds; leaves the
    // cursor at the end.
    void purgeDead();
    void clear();

private:
    ObjectNode* nodeBefore(std::int32_t index) const;

    // The run's death count when the list last held no dead object; ~0 after an
    // insertion, since the object put in may be dead already.
    std::uint64_t deathsWhenClean = ~std::uint64_t{0};
    ObjectNode* cursor = nullptr;
    ObjectNode* head = nullptr;
    std::int32_t nodeCount = 0;
};

inline namespace game {
// Process-wide, for the whole run. allObjects is the drawing order: power pills,
// dots, the penguin, then the butterflies in the order of their release.
extern ObjectList allObjects;
extern ObjectList butterflies;  // the newest first
extern ObjectList dots;         // the reverse of their creation order
extern ObjectList pills;        // the reverse of their creation order
}  // namespace game

enum class ObjectCategory { Player, Butterfly, Dot, PowerPill };

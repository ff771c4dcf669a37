/*
 * Keeps game objects in doubly linked lists and settles when they are deleted. insertAt raises the
 * object's listCount; marking an object dead leaves its nodes in place until purgeDead unlinks
 * them, list by list. An object held by two lists is thus deleted only when the second of them
 * purges.
 */
#include "world/object_list.h"

#include <new>

inline namespace game {
ObjectList allObjects;
ObjectList butterflies;
ObjectList dots;
ObjectList pills;
}  // namespace game

ObjectList::~ObjectList() {
    clear();
}

// Needs an index from 1 to nodeCount; the callers deal with index 0 and the range themselves.
ObjectNode* ObjectList::nodeBefore(std::int32_t index) const {
    ObjectNode* node = head;
    for (std::int32_t step = 1; step < index; ++step) node = node->nextNode;
    return node;
}

bool ObjectList::insertAt(GameObject* object, std::int32_t index) {
    if (index < 0 || index > nodeCount) return false;
    auto* node = new (std::nothrow) ObjectNode{nullptr, nullptr, object};
    if (node == nullptr) return false;
    if (head == nullptr) {
        head = node;
    } else if (index == 0) {
        node->nextNode = head;
        head->prevNode = node;
        head = node;
    } else {
        ObjectNode* before = nodeBefore(index);
        node->prevNode = before;
        node->nextNode = before->nextNode;
        if (before->nextNode != nullptr) before->nextNode->prevNode = node;
        before->nextNode = node;
    }
    ++nodeCount;
    ++object->listCount;
    deathsWhenClean = ~std::uint64_t{0};
    return true;
}

GameObject* ObjectList::removeAt(std::int32_t index) {
    if (head == nullptr || index < 0 || index >= nodeCount) return nullptr;
    ObjectNode* removed = nullptr;
    if (index == 0) {
        removed = head;
        head = head->nextNode;
        if (head != nullptr) head->prevNode = nullptr;
    } else {
        ObjectNode* before = nodeBefore(index);
        removed = before->nextNode;
        before->nextNode = removed->nextNode;
        if (removed->nextNode != nullptr) removed->nextNode->prevNode = before;
    }
    GameObject* object = removed->object;
    delete removed;
    --nodeCount;
    return object;
}

void ObjectList::markAllDead() {
    for (ObjectNode* node = head; node != nullptr; node = node->nextNode) node->object->dead = true;
}

void ObjectList::purgeDead() {
    // Runs every tick over every list, most ticks with nothing to drop.
    cursor = nullptr;
    // The death count is shared by all objects, so an equal count proves that nothing in this list
    // has died since its last purge. A death elsewhere merely costs a walk.
    if (DeathMark::deathsSoFar() == deathsWhenClean) return;
    deathsWhenClean = DeathMark::deathsSoFar();
    // One walk, each dead node unlinked where it is found.
    for (ObjectNode* node = head; node != nullptr;) {
        // Read before the node may be deleted below.
        ObjectNode* const following = node->nextNode;
        GameObject* const object = node->object;
        if (object->dead) {
            (node->prevNode == nullptr ? head : node->prevNode->nextNode) = following;
            if (following != nullptr) following->prevNode = node->prevNode;
            delete node;
            --nodeCount;
            // With a count of 2 the object lives on with 1, and the other list's purge deletes it.
            if (object->listCount == 1) {
                delete object;
            } else {
                --object->listCount;
            }
        }
        node = following;
    }
}

// The objects are dead for other lists too, which hold them until their own purge: buildLevel
// therefore purges allObjects after clearing the smaller lists.
void ObjectList::clear() {
    markAllDead();
    purgeDead();
}

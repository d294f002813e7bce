/*
 * Stores and reads values in each object's associatedObjects map under one process-wide mutex. A
 * write swaps the new value in under the lock and lets the old one be destroyed after the lock is
 * released. A read checks the stored type before returning the owned value, or the watched one if
 * it still lives.
 */
#include "corelib/NSObject+AssociatedObjects.h"

#include <mutex>
#include <utility>

namespace {

// One mutex for every object's associations, so access is serialised across all objects.
std::mutex& associationsMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void _setAssociatedValue(NSObject& object, const void* key, AssociatedValue value) {
    std::any replaced;
    {
        const std::lock_guard lock(associationsMutex());
        // operator[] inserts an empty entry when the key is new, so set and replace take the same
        // path.
        replaced = std::exchange(object.associatedObjects[key], std::any(std::move(value)));
    }
    // The old value is released outside the lock: its destructor may reach other objects'
    // associations.
}

void removeAssociatedObjectForKey(NSObject& object, const void* key) {
    // Declared outside the lock so the removed value is destroyed after it is released.
    std::any removed;
    {
        const std::lock_guard lock(associationsMutex());
        const auto found = object.associatedObjects.find(key);
        if (found == object.associatedObjects.end()) {
            return;
        }
        removed = std::move(found->second);
        object.associatedObjects.erase(found);
    }
}

std::shared_ptr<void> _associatedValue(const NSObject& object, const void* key,
                                       const std::type_info& type) {
    const std::lock_guard lock(associationsMutex());
    const auto found = object.associatedObjects.find(key);
    if (found == object.associatedObjects.end()) {
        return nullptr;
    }
    // The pointer form of any_cast returns null rather than throwing when the entry holds another
    // type.
    const auto* value = std::any_cast<AssociatedValue>(&found->second);
    if (!value || value->type != std::type_index(type)) {
        return nullptr;
    }
    // The weak pointer's lock() yields null once the watched value is gone.
    return value->retained ? value->retained : value->assigned.lock();
}

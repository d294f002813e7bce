#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "platform/ui/NSObject.h"

// Values kept on an object under a key of the caller's (the address of a constant of its own),
// released with the object. Each read names the type it expects and answers nothing for a value
// of another type. Every access is serialised, so a read never sees a half-made write whether
// the writer asked for atomic access or not.

// Keeps `value` itself (nullptr removes the key).
template <typename T>
void setAssociatedRetainedObject(NSObject& object, const void* key, std::shared_ptr<T> value,
                                 bool atomic);
// Keeps a copy of `*value` (nullptr removes the key), so later changes to the original don't show.
template <typename T>
void setAssociatedCopiedObject(NSObject& object, const void* key, const std::shared_ptr<T>& value,
                               bool atomic);
// Keeps `value` without owning it: once it is gone the key reads nothing (never a dangling
// object).
template <typename T>
void setAssociatedAssignObject(NSObject& object, const void* key, const std::shared_ptr<T>& value);
void removeAssociatedObjectForKey(NSObject& object, const void* key);

// Nothing when the key holds nothing, a value of another type, or an assigned value now gone.
template <typename T>
std::shared_ptr<T> associatedObjectForKey(const NSObject& object, const void* key);

// What the templates store: a value owned or watched, with its type.
struct AssociatedValue {
    std::shared_ptr<void> retained;
    std::weak_ptr<void> assigned;
    std::type_index type = typeid(void);
};

void _setAssociatedValue(NSObject& object, const void* key, AssociatedValue value);
std::shared_ptr<void> _associatedValue(const NSObject& object, const void* key,
                                       const std::type_info& type);

template <typename T>
void setAssociatedRetainedObject(NSObject& object, const void* key, std::shared_ptr<T> value,
                                 bool /*atomic*/) {
    if (!value) {
        removeAssociatedObjectForKey(object, key);
        return;
    }
    _setAssociatedValue(object, key, {std::move(value), {}, typeid(T)});
}

template <typename T>
void setAssociatedCopiedObject(NSObject& object, const void* key, const std::shared_ptr<T>& value,
                               bool atomic) {
    setAssociatedRetainedObject(object, key, value ? std::make_shared<T>(*value) : nullptr, atomic);
}

template <typename T>
void setAssociatedAssignObject(NSObject& object, const void* key, const std::shared_ptr<T>& value) {
    if (!value) {
        removeAssociatedObjectForKey(object, key);
        return;
    }
    _setAssociatedValue(object, key, {nullptr, value, typeid(T)});
}

template <typename T>
std::shared_ptr<T> associatedObjectForKey(const NSObject& object, const void* key) {
    return std::static_pointer_cast<T>(_associatedValue(object, key, typeid(T)));
}

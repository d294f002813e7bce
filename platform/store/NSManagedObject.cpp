/*
 * Stores an object's values by attribute position and moves it from saved to updated on its first
 * real change. The context is held weakly; an object whose context is gone or reset keeps its
 * values but reports no changes.
 */
#include "platform/store/NSManagedObject.h"

#include <stdexcept>

#include "platform/store/NSManagedObjectContext.h"

std::shared_ptr<NSManagedObjectContext> NSManagedObject::managedObjectContext() const {
    return context_.lock();
}

const StoreValue& NSManagedObject::valueForKey(std::string_view key) const {
    // Throws through _attributeIndex for an unknown key before any value is read.
    return values_[_attributeIndex(key)];
}

void NSManagedObject::setValue(const StoreValue& value, std::string_view key) {
    const std::size_t index = _attributeIndex(key);
    const NSAttributeDescription& attribute = entity_->attributes()[index];
    if (!attribute.accepts(value)) {
        throw std::invalid_argument("Value " + value.description() +
                                    " does not fit the attribute " + entity_->name() + "." +
                                    attribute.name);
    }
    // The normalized value is compared, so setting integer 3 on a double attribute already holding
    // 3.0 changes nothing.
    StoreValue normalized = attribute.normalized(value);
    if (values_[index] == normalized) {
        return;
    }
    values_[index] = std::move(normalized);
    // Only a saved object with a live context is reported, once: later changes find it already
    // updated. Inserted objects stay inserted and are written whole on save.
    if (state_ == State::saved) {
        if (auto context = context_.lock()) {
            state_ = State::updated;
            context->_objectWasUpdated(shared_from_this());
        }
    }
}

std::size_t NSManagedObject::_attributeIndex(std::string_view key) const {
    // The entity decides the index, which is also the position in values_.
    auto index = entity_->indexOfAttribute(key);
    if (!index) {
        throw std::invalid_argument("The entity " + entity_->name() + " has no attribute \"" +
                                    std::string(key) + "\"");
    }
    return *index;
}

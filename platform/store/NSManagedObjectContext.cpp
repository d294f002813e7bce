/*
 * Keeps the unsaved changes of a store's objects and turns fetches and saves into store calls.
 * Inserted, updated and deleted objects wait in three lists until save hands them to the SQLite
 * store as one batch. objectsByRow_ maps entity name and primary key to a weak pointer, so each
 * stored row has at most one live object. Fetches read rows, reuse registered objects and, when
 * the entity has unsaved changes, correct the answer in memory.
 */
#include "platform/store/NSManagedObjectContext.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "platform/store/StoreError.h"

namespace {

bool contains(const NSManagedObjectContext::Objects& objects,
              const std::shared_ptr<NSManagedObject>& object) {
    // Compares pointers: the same object, not equal values.
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

bool isOf(const NSManagedObject& object, const NSEntityDescription& entity) {
    // Entities are matched by name, not by description instance.
    return object.entity()->name() == entity.name();
}

}  // namespace

std::shared_ptr<NSManagedObjectContext> NSManagedObjectContext::make(
    NSManagedObjectContextConcurrencyType concurrencyType) {
    // The context is always owned by a shared_ptr, which weak_from_this in
    // insertNewObjectForEntityForName and _objectForRow needs.
    return std::shared_ptr<NSManagedObjectContext>(new NSManagedObjectContext(concurrencyType));
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObjectForEntityForName(
    const std::string& entityName) {
    if (!coordinator_) {
        throw std::logic_error("Inserting into a context without a store coordinator");
    }
    auto entity = coordinator_->managedObjectModel()->entityForName(entityName);
    if (!entity) {
        throw std::logic_error("The model has no entity " + entityName);
    }
    // One default StoreValue per attribute, in the entity's order.
    std::vector<StoreValue> values(entity->attributes().size());
    std::shared_ptr<NSManagedObject> object(
        new NSManagedObject(std::move(entity), weak_from_this(), std::move(values)));
    // The new object has no primary key until save; it is written whole then.
    object->state_ = NSManagedObject::State::inserted;
    // Pre-increment: the first insertion gets 1. The number orders unsaved objects in corrected
    // fetch results.
    object->insertionNumber_ = ++insertions_;
    inserted_.push_back(object);
    return object;
}

std::optional<NSManagedObjectContext::Objects> NSManagedObjectContext::executeFetchRequest(
    const NSFetchRequest& request, NSError* error) {
    // The store is checked first, which also ensures coordinator_ is set before _entityForRequest
    // dereferences it.
    SQLiteStore* store = _store(error);
    if (store == nullptr) {
        return std::nullopt;
    }
    auto entity = _entityForRequest(request, error);
    if (!entity) {
        return std::nullopt;
    }
    // With unsaved changes of the entity the store's answer is corrected in memory, so the limit
    // can only be applied afterwards.
    const bool correctInMemory = _hasChangesOfEntity(*entity);
    // Example: fetchLimit 10 with an unsaved deletion of the entity: every matching row is read,
    // the deleted object is dropped, and only then are ten kept.
    auto rows = store->fetchRows(*entity, request.predicate, request.sortDescriptors,
                                 correctInMemory ? 0 : request.fetchLimit, error);
    if (!rows) {
        return std::nullopt;
    }
    Objects objects;
    for (SQLiteStore::Row& row : *rows) {
        // Every row goes through _objectForRow, so repeated fetches of one row return the same
        // object.
        objects.push_back(_objectForRow(entity, std::move(row)));
    }
    if (correctInMemory) {
        _applyChangesInMemory(*entity, request, objects);
    }
    return objects;
}

void NSManagedObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object) {
    // Also throws for null and for an object whose context is gone or was reset.
    if (!object || object->context_.lock().get() != this) {
        throw std::invalid_argument("Deleting an object of another context");
    }
    switch (object->state_) {
        // Deleting an object twice does nothing.
        case NSManagedObject::State::deleted:
            return;
        case NSManagedObject::State::inserted:
            // Never stored: it simply leaves the context.
            std::erase(inserted_, object);
            object->context_.reset();
            break;
        case NSManagedObject::State::updated:
            // Its pending update is dropped; the row is removed on save instead.
            std::erase(updated_, object);
            deleted_.push_back(object);
            break;
        case NSManagedObject::State::saved:
            deleted_.push_back(object);
            break;
    }
    object->state_ = NSManagedObject::State::deleted;
}

bool NSManagedObjectContext::save(NSError* error) {
    // Nothing to write: success without touching the store.
    if (!hasChanges()) {
        return true;
    }
    SQLiteStore* store = _store(error);
    if (store == nullptr) {
        return false;
    }
    // Inserts, then updates, then removals, in each list's order.
    std::vector<SQLiteStore::Change> changes;
    using Kind = SQLiteStore::Change::Kind;
    for (const auto& object : inserted_) {
        // Inserts carry key 0; updated and deleted objects always have a key, since both states
        // come only from stored objects.
        changes.push_back({Kind::insert, object->entity_.get(), 0, &object->values_});
    }
    for (const auto& object : updated_) {
        changes.push_back(
            {Kind::update, object->entity_.get(), *object->primaryKey_, &object->values_});
    }
    for (const auto& object : deleted_) {
        changes.push_back({Kind::remove, object->entity_.get(), *object->primaryKey_, nullptr});
    }
    // On failure the lists and object states are left as they were, so a later save sends the same
    // changes.
    auto insertedKeys = store->apply(changes, error);
    if (!insertedKeys) {
        return false;
    }
    for (std::size_t i = 0; i < inserted_.size(); ++i) {
        const auto& object = inserted_[i];
        // The i-th key returned is taken as inserted_[i]'s key, matching the order the inserts
        // were pushed.
        object->primaryKey_ = (*insertedKeys)[i];
        object->state_ = NSManagedObject::State::saved;
        // From now on a fetch of this row returns this object.
        objectsByRow_[{object->entity_->name(), *object->primaryKey_}] = object;
    }
    for (const auto& object : updated_) {
        object->state_ = NSManagedObject::State::saved;
    }
    for (const auto& object : deleted_) {
        objectsByRow_.erase({object->entity_->name(), *object->primaryKey_});
        // The deleted object leaves the registry and its context, so managedObjectContext returns
        // null.
        object->context_.reset();
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    // Drops registry entries whose objects have been released.
    std::erase_if(objectsByRow_, [](const auto& entry) { return entry.second.expired(); });
    return true;
}

void NSManagedObjectContext::_objectWasUpdated(std::shared_ptr<NSManagedObject> object) {
    // setValue calls this only on an object's change from saved to updated, so no object is listed
    // twice.
    updated_.push_back(std::move(object));
}

SQLiteStore* NSManagedObjectContext::_store(NSError* error) const {
    SQLiteStore* store = coordinator_ ? coordinator_->persistentStore() : nullptr;
    if (store == nullptr) {
        // Fails with invalidRequest when there is no coordinator or it has no persistent store.
        StoreError::report(error, StoreError::cocoaDomain, StoreError::invalidRequest,
                           "The context has no persistent store");
    }
    return store;
}

std::shared_ptr<const NSEntityDescription> NSManagedObjectContext::_entityForRequest(
    const NSFetchRequest& request, NSError* error) const {
    // Each failure reports invalidRequest and yields no entity.
    auto fail = [&](const std::string& problem) -> std::shared_ptr<const NSEntityDescription> {
        StoreError::report(error, StoreError::cocoaDomain, StoreError::invalidRequest,
                           "Invalid fetch request: " + problem);
        return nullptr;
    };
    auto entity = coordinator_->managedObjectModel()->entityForName(request.entityName);
    if (!entity) {
        return fail("the model has no entity \"" + request.entityName + "\"");
    }
    if (request.predicate) {
        for (const auto& comparison : request.predicate->comparisons()) {
            auto index = entity->indexOfAttribute(comparison.key);
            if (!index) {
                return fail(entity->name() + " has no attribute \"" + comparison.key + "\"");
            }
            // A value the attribute does not accept is refused here, such as a string compared
            // with a date attribute.
            if (!entity->attributes()[*index].accepts(comparison.value)) {
                return fail(comparison.value.description() + " cannot be compared with " +
                            entity->name() + "." + comparison.key);
            }
        }
    }
    // Sort keys need only name an attribute; no value is checked.
    for (const auto& descriptor : request.sortDescriptors) {
        if (!entity->indexOfAttribute(descriptor.key)) {
            return fail(entity->name() + " has no attribute \"" + descriptor.key + "\" to sort by");
        }
    }
    return entity;
}

bool NSManagedObjectContext::_hasChangesOfEntity(const NSEntityDescription& entity) const {
    auto ofEntity = [&](const auto& object) { return isOf(*object, entity); };
    // True when any of the three lists holds an object of the entity.
    return std::any_of(inserted_.begin(), inserted_.end(), ofEntity) ||
           std::any_of(updated_.begin(), updated_.end(), ofEntity) ||
           std::any_of(deleted_.begin(), deleted_.end(), ofEntity);
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::_objectForRow(
    const std::shared_ptr<const NSEntityDescription>& entity, SQLiteStore::Row row) {
    // operator[] adds an empty entry for an unseen row; lock then fails and the new object fills
    // it.
    std::weak_ptr<NSManagedObject>& registered = objectsByRow_[{entity->name(), row.primaryKey}];
    if (auto object = registered.lock()) {
        // An object with unsaved changes keeps its own values over the store's.
        if (!object->hasChanges()) {
            object->values_ = std::move(row.values);
        }
        return object;
    }
    // A new object starts saved, with the row's key.
    std::shared_ptr<NSManagedObject> object(
        new NSManagedObject(entity, weak_from_this(), std::move(row.values)));
    object->primaryKey_ = row.primaryKey;
    registered = object;
    return object;
}

void NSManagedObjectContext::_applyChangesInMemory(const NSEntityDescription& entity,
                                                   const NSFetchRequest& request,
                                                   Objects& objects) const {
    auto matches = [&](const NSManagedObject& object) {
        return isOf(object, entity) &&
               (!request.predicate || request.predicate->evaluateWithObject(object));
    };
    // Removes deleted objects and updated ones whose new values no longer match.
    std::erase_if(objects,
                  [&](const auto& object) { return object->isDeleted() || !matches(*object); });
    // Updated objects that now match but were not in the store's answer are added.
    for (const auto& object : updated_) {
        if (matches(*object) && !contains(objects, object)) {
            objects.push_back(object);
        }
    }
    // Inserted objects are never in the store's answer.
    for (const auto& object : inserted_) {
        if (matches(*object)) {
            objects.push_back(object);
        }
    }
    // Ties keep the store's order: stored rows by age, then unsaved objects as inserted.
    auto age = [](const NSManagedObject& object) {
        // Stored keys 5 and 9 and an insertion numbered 2 sort as (0,5), (0,9), (1,2).
        return object.primaryKey_
                   ? std::make_tuple(0, *object.primaryKey_)
                   : std::make_tuple(1, static_cast<std::int64_t>(object.insertionNumber_));
    };
    std::sort(objects.begin(), objects.end(), [&](const auto& left, const auto& right) {
        // The first descriptor with unequal values decides; descending reverses the comparison.
        for (const auto& descriptor : request.sortDescriptors) {
            const int order = StoreValue::compare(left->valueForKey(descriptor.key),
                                                  right->valueForKey(descriptor.key));
            if (order != 0) {
                return descriptor.ascending ? order < 0 : order > 0;
            }
        }
        return age(*left) < age(*right);
    });
    // The limit is applied only now, after the correction.
    if (request.fetchLimit > 0 && objects.size() > request.fetchLimit) {
        objects.resize(request.fetchLimit);
    }
}

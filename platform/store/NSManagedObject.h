#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/store/NSEntityDescription.h"
#include "platform/store/StoreValue.h"

class NSManagedObjectContext;

// One object of an entity, read and written by attribute name. Objects are made by their context
// (insertNewObjectForEntityForName, executeFetchRequest), which keeps one object per stored row.
class NSManagedObject : public std::enable_shared_from_this<NSManagedObject> {
  public:
    const std::shared_ptr<const NSEntityDescription>& entity() const { return entity_; }
    // Null once the object's deletion has been saved, or when the context is gone.
    std::shared_ptr<NSManagedObjectContext> managedObjectContext() const;

    // A key that is no attribute of the entity is a programming error: std::invalid_argument.
    const StoreValue& valueForKey(std::string_view key) const;
    // Also std::invalid_argument for a value of another kind than the attribute's.
    void setValue(const StoreValue& value, std::string_view key);

    bool isInserted() const { return state_ == State::inserted; }
    bool isUpdated() const { return state_ == State::updated; }
    bool isDeleted() const { return state_ == State::deleted; }
    bool hasChanges() const { return state_ != State::saved; }

  private:
    friend class NSManagedObjectContext;
    enum class State { saved, inserted, updated, deleted };

    NSManagedObject(std::shared_ptr<const NSEntityDescription> entity,
                    std::weak_ptr<NSManagedObjectContext> context, std::vector<StoreValue> values)
        : entity_(std::move(entity)), context_(std::move(context)), values_(std::move(values)) {}

    std::size_t _attributeIndex(std::string_view key) const;

    std::shared_ptr<const NSEntityDescription> entity_;
    std::weak_ptr<NSManagedObjectContext> context_;
    std::vector<StoreValue> values_;
    State state_ = State::saved;
    // The row's key once stored.
    std::optional<std::int64_t> primaryKey_;
    // Orders objects not stored yet after the stored ones, in the order they were inserted.
    std::uint64_t insertionNumber_ = 0;
};

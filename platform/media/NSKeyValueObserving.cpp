/*
 * Observations are stored in a registry that the observable owns through a shared pointer and each
 * NSKeyValueObservation reaches only through a weak pointer. An observation released after its
 * object finds the registry gone and does nothing. Registration ids count up from 1 and are never
 * reused, so id 0 names no registration. lastValues records the value last told for each key path,
 * and didChangeValueForKey compares against it to stay silent when nothing changed.
 */
#include "platform/media/NSKeyValueObserving.h"

#include <optional>
#include <stdexcept>
#include <utility>

struct NSKeyValueObservation::Registry {
    struct Observer {
        std::string keyPath;
        std::shared_ptr<NSKeyValueObservable::Block> block;
    };
    // Keyed by ascending id, so walking the map visits observers in the order they were added.
    std::map<std::uint64_t, Observer> observers;
    // Set at each registration and each reported change; key paths never observed have no entry,
    // so their first change always reports.
    std::map<std::string, NSKeyValue> lastValues;
    std::uint64_t nextId = 1;
};

bool NSKeyValueChange::boolValue() const {
    // Any nonzero number counts as true, e.g. a rate of 0.5 gives true.
    return std::visit([](auto value) { return value != 0; }, newValue);
}

double NSKeyValueChange::doubleValue() const {
    return std::visit([](auto value) { return static_cast<double>(value); }, newValue);
}

long NSKeyValueChange::longValue() const {
    // Truncates toward zero: a double of 2.9 gives 2.
    return std::visit([](auto value) { return static_cast<long>(value); }, newValue);
}

NSKeyValueObservation::NSKeyValueObservation(NSKeyValueObservation&& other) noexcept
    : registry_(std::exchange(other.registry_, {})), id_(std::exchange(other.id_, 0)) {}

NSKeyValueObservation& NSKeyValueObservation::operator=(NSKeyValueObservation&& other) noexcept {
    if (this != &other) {
        // The registration this object held is removed before it takes over the other's.
        invalidate();
        registry_ = std::exchange(other.registry_, {});
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NSKeyValueObservation::invalidate() {
    // Exchanging registry_ out first makes a second invalidate find nothing and do nothing.
    if (const auto registry = std::exchange(registry_, {}).lock()) {
        registry->observers.erase(id_);
    }
    id_ = 0;
}

bool NSKeyValueObservation::isValid() const {
    const auto registry = registry_.lock();
    return registry && registry->observers.count(id_) > 0;
}

NSKeyValueObservable::NSKeyValueObservable()
    : registry_(std::make_shared<NSKeyValueObservation::Registry>()) {}

NSKeyValueObservable::~NSKeyValueObservable() = default;

NSKeyValueObservation NSKeyValueObservable::addObserver(const std::string& keyPath,
                                                        unsigned options, Block block) {
    const auto value = valueForKey(keyPath);
    if (!value) {
        throw std::logic_error("no observable key path \"" + keyPath + "\"");
    }
    // Starts at 1, so the default id 0 can never match a registration.
    const auto id = registry_->nextId++;
    // The block is shared so that the copy taken in didChangeValueForKey keeps it alive if its
    // observer is removed during a call.
    auto shared = std::make_shared<Block>(std::move(block));
    registry_->observers[id] = {keyPath, shared};
    registry_->lastValues[keyPath] = *value;
    // Made before the initial call: if the block throws, this local is destroyed and removes the
    // registration again.
    NSKeyValueObservation observation(registry_, id);
    if (options & NSKeyValueObservingOptionInitial) {
        (*shared)({keyPath, *value, true});
    }
    return observation;
}

std::size_t NSKeyValueObservable::observerCount(const std::string& keyPath) const {
    std::size_t count = 0;
    for (const auto& [id, observer] : registry_->observers) {
        count += observer.keyPath == keyPath ? 1 : 0;
    }
    return count;
}

void NSKeyValueObservable::didChangeValueForKey(const std::string& keyPath) {
    const auto value = valueForKey(keyPath);
    if (!value) {
        return;
    }
    const auto last = registry_->lastValues.find(keyPath);
    // Example: a rate told as 1.0 and set to 1.0 again reports nothing. A bool true and a long 1
    // are different alternatives and so count as a change.
    if (last != registry_->lastValues.end() && last->second == *value) {
        return;
    }
    registry_->lastValues[keyPath] = *value;
    // Observers may remove themselves or others while they are told: walk a copy, skipping
    // those removed meanwhile.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Block>>> observers;
    for (const auto& [id, observer] : registry_->observers) {
        if (observer.keyPath == keyPath) {
            observers.emplace_back(id, observer.block);
        }
    }
    // Holding the registry keeps it alive even if an observer destroys the observed object during
    // the loop.
    const auto registry = registry_;
    for (const auto& [id, block] : observers) {
        if (registry->observers.count(id)) {
            (*block)({keyPath, *value, false});
        }
    }
}

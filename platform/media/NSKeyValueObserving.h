#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The values observed properties have: flags, numbers (rate) and enumerations (status).
using NSKeyValue = std::variant<bool, double, long>;

enum NSKeyValueObservingOptions : unsigned {
    NSKeyValueObservingOptionNew = 0x01,
    // The block also runs once inside addObserver, with the value at that moment.
    NSKeyValueObservingOptionInitial = 0x04,
};

struct NSKeyValueChange {
    std::string keyPath;
    NSKeyValue newValue;
    // The call made at registration.
    bool initial = false;

    bool boolValue() const;
    double doubleValue() const;
    long longValue() const;
};

class NSKeyValueObservable;

// One observer's registration, bound to the object it observes: releasing it (or invalidate)
// removes exactly that registration from that object, whatever observes what later. Removing
// twice, or after the object is gone, does nothing. Move-only.
class NSKeyValueObservation {
  public:
    NSKeyValueObservation() = default;
    ~NSKeyValueObservation() { invalidate(); }
    NSKeyValueObservation(NSKeyValueObservation&& other) noexcept;
    NSKeyValueObservation& operator=(NSKeyValueObservation&& other) noexcept;
    NSKeyValueObservation(const NSKeyValueObservation&) = delete;
    NSKeyValueObservation& operator=(const NSKeyValueObservation&) = delete;

    void invalidate();
    bool isValid() const;

  private:
    friend class NSKeyValueObservable;
    struct Registry;
    NSKeyValueObservation(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

// An object whose properties can be observed by key path, as the platform's key-value observing:
// observers run synchronously when a value changes (not when it is set to what it was), in the
// order they were added; with the initial option also once at registration.
class NSKeyValueObservable {
  public:
    using Block = std::function<void(const NSKeyValueChange&)>;

    NSKeyValueObservable();
    virtual ~NSKeyValueObservable();
    NSKeyValueObservable(const NSKeyValueObservable&) = delete;
    NSKeyValueObservable& operator=(const NSKeyValueObservable&) = delete;

    // A key path the object does not have is a programming error (std::logic_error).
    [[nodiscard]] NSKeyValueObservation addObserver(const std::string& keyPath, unsigned options,
                                                    Block block);
    std::size_t observerCount(const std::string& keyPath) const;

    // The current value of an observable key path; none for a key path the object lacks.
    virtual std::optional<NSKeyValue> valueForKey(const std::string& keyPath) const = 0;

  protected:
    // Tells the observers of `keyPath` when its value differs from what they last heard.
    void didChangeValueForKey(const std::string& keyPath);

  private:
    std::shared_ptr<NSKeyValueObservation::Registry> registry_;
};

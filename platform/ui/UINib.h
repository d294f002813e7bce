#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/ui/NSObject.h"

class UIView;

inline constexpr const char* UINibErrorDomain = "UINibErrorDomain";
inline constexpr long UINibErrorNotFound = 1;

// What a nib's builder works with while it makes the nib's objects.
class UINibLoading {
  public:
    explicit UINibLoading(std::shared_ptr<NSObject> owner) : owner_(std::move(owner)) {}

    // The File's Owner whose outlets the builder connects (may be null).
    template <typename T>
    std::shared_ptr<T> owner() const {
        return std::dynamic_pointer_cast<T>(owner_);
    }

    // Makes an object of the nib; it gets awakeFromNib once every object exists and every
    // outlet is connected.
    template <typename T, typename... Args>
    std::shared_ptr<T> make(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        instantiated_.push_back(object);
        return object;
    }

    const std::vector<std::shared_ptr<NSObject>>& instantiated() const { return instantiated_; }

  private:
    std::shared_ptr<NSObject> owner_;
    std::vector<std::shared_ptr<NSObject>> instantiated_;
};

// Nibs are builder functions registered under the nib's name; a "<name>~ipad" nib stands in for
// "<name>" on the pad idiom when it is registered. A builder makes the nib's objects through
// UINibLoading::make (frames, constraints, accessibility identifiers), connects the owner's
// outlets and answers the top-level objects.
class UINib {
  public:
    using Builder = std::function<std::vector<std::shared_ptr<NSObject>>(UINibLoading& loading)>;

    struct Loaded {
        std::vector<std::shared_ptr<NSObject>> topLevelObjects;
        // Set, and logged, when the nib could not be loaded; no objects then.
        std::optional<NSError> error;

        std::shared_ptr<UIView> firstView() const;
    };

    static void registerNib(const std::string& name, Builder builder);
    static void unregisterNib(const std::string& name);
    // Whether a nib of exactly this name is registered (as the bundle's path lookup answers).
    static bool nibExists(const std::string& name);

    static std::shared_ptr<UINib> nibWithNibName(const std::string& name);
    const std::string& name() const { return name_; }
    Loaded instantiateWithOwner(const std::shared_ptr<NSObject>& owner) const;

    // Runs for each object a nib made, right after its awakeFromNib, in the order added: how
    // categories add to what waking from a nib does.
    using AwakeFromNibHook = std::function<void(NSObject& object)>;
    static void addAwakeFromNibHook(AwakeFromNibHook hook);

    // The bundle's loadNibNamed:owner:options:.
    static Loaded loadNibNamed(const std::string& name, const std::shared_ptr<NSObject>& owner);

    explicit UINib(std::string name) : name_(std::move(name)) {}

  private:
    std::string name_;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Cancellation.h"

// A posted notification: its name, the object it is about (any shared object, or none) and a
// user-info dictionary.
struct NSNotification {
    std::string name;
    std::shared_ptr<void> object;
    nlohmann::json userInfo;
    // The object's type as it was posted; none when it was posted untyped.
    const std::type_info* objectType = nullptr;

    // The object when it was posted as exactly a T; nothing otherwise.
    template <typename T>
    std::shared_ptr<T> objectAs() const {
        return objectType && *objectType == typeid(T) ? std::static_pointer_cast<T>(object)
                                                      : nullptr;
    }
};

using NSNotificationName = const char*;

// Keeps an observer registered until it is handed back to removeObserver (or the centre is reset).
class NSNotificationObserverToken {
  public:
    explicit NSNotificationObserverToken(std::uint64_t id) : id(id) {}
    const std::uint64_t id;
};

// Observers are blocks; posting is synchronous on the calling (main) thread, in the order the
// observers were added. An observer added or removed during a post takes effect for later posts.
class NSNotificationCenter {
  public:
    using Block = std::function<void(const NSNotification&)>;
    // An observer that removes itself when released; it must not outlive its centre.
    using Observation = Cancellation;

    static NSNotificationCenter& defaultCenter();

    // `object` filters: when given, only notifications about that object reach the block.
    std::shared_ptr<NSNotificationObserverToken> addObserverForName(const std::string& name,
                                                                    std::shared_ptr<void> object,
                                                                    Block block);
    void removeObserver(const std::shared_ptr<NSNotificationObserverToken>& token);
    // addObserverForName, with the removal owned by the answer.
    [[nodiscard]] Observation observe(const std::string& name, std::shared_ptr<void> object,
                                      Block block);

    void postNotification(const NSNotification& notification);
    void postNotificationName(const std::string& name, std::shared_ptr<void> object = nullptr,
                              nlohmann::json userInfo = nullptr);
    // Posts a typed object, which observers read back with objectAs.
    template <typename T>
    void postNotificationName(const std::string& name, std::shared_ptr<T> object,
                              nlohmann::json userInfo = nullptr) {
        postNotification({name, std::move(object), std::move(userInfo), &typeid(T)});
    }

    std::size_t observerCount() const { return observers_.size(); }
    void reset() { observers_.clear(); }

  private:
    struct Observer {
        std::uint64_t id;
        std::string name;
        std::weak_ptr<void> object;
        bool filtersObject;
        std::shared_ptr<Block> block;
    };
    std::vector<Observer> observers_;
    std::uint64_t nextId_ = 1;
};

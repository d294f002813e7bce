#pragma once

#include <map>
#include <memory>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UIApplicationNotifications.h"

// The platform's evictable in-memory cache: a dictionary of shared objects that the system may
// empty at any time. It has no count or cost limit; it empties itself when the application
// posts its memory warning. Main run loop only. Neither copied nor moved, because the memory
// warning's observer refers to this cache.
template <typename Key, typename Object>
class NSCache {
  public:
    NSCache()
        : memoryWarningObserver_(NSNotificationCenter::defaultCenter().addObserverForName(
              UIApplicationDidReceiveMemoryWarningNotification, nullptr,
              [this](const NSNotification&) { removeAllObjects(); })) {}

    ~NSCache() { NSNotificationCenter::defaultCenter().removeObserver(memoryWarningObserver_); }

    NSCache(const NSCache&) = delete;
    NSCache& operator=(const NSCache&) = delete;

    // Null when the key has no object, or had one that was evicted.
    std::shared_ptr<Object> objectForKey(const Key& key) const {
        const auto found = objects_.find(key);
        return found == objects_.end() ? nullptr : found->second;
    }

    void setObject(std::shared_ptr<Object> object, const Key& key) {
        objects_.insert_or_assign(key, std::move(object));
    }

    void removeObjectForKey(const Key& key) { objects_.erase(key); }

    void removeAllObjects() { objects_.clear(); }

  private:
    std::map<Key, std::shared_ptr<Object>> objects_;
    std::shared_ptr<NSNotificationObserverToken> memoryWarningObserver_;
};

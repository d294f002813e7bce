#pragma once

#include <cstddef>
#include <list>
#include <map>

// Values by key within a budget of bytes: once the kept bytes pass it, the least recently used
// values are given up first (never the one just kept, however large). Not thread-safe.
template <typename Key, typename Value>
class LeastRecentlyUsedCache {
  public:
    explicit LeastRecentlyUsedCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

    // The value under `key`, now the most recently used; nullptr when there is none.
    Value* find(const Key& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            return nullptr;
        }
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return &found->second.value;
    }

    // Keeps `value`, of `bytes`, under `key` (in place of any value there) as the most recently
    // used.
    void insert(const Key& key, Value value, std::size_t bytes) {
        remove(key);
        recent_.push_front(key);
        entries_.emplace(key, Entry{std::move(value), bytes, recent_.begin()});
        keptBytes_ += bytes;
        while (keptBytes_ > budgetBytes_ && recent_.size() > 1) {
            remove(recent_.back());
        }
    }

    void remove(const Key& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            return;
        }
        keptBytes_ -= found->second.bytes;
        recent_.erase(found->second.recent);
        entries_.erase(found);
    }

    void removeAll() {
        entries_.clear();
        recent_.clear();
        keptBytes_ = 0;
    }

    std::size_t keptBytes() const { return keptBytes_; }

  private:
    struct Entry {
        Value value;
        std::size_t bytes;
        typename std::list<Key>::iterator recent;
    };

    std::size_t budgetBytes_;
    std::size_t keptBytes_ = 0;
    std::map<Key, Entry> entries_;
    // Most recently used first.
    std::list<Key> recent_;
};

/*
 * Keeps an LRU cache as a list of entries ordered by recency plus a map from key to list node.
 * find moves a hit to the front, insert evicts from the back until the new image fits, and bytes_
 * stays the sum of the kept images' sizes.
 */
#include "services/devserver/RenderedImageCache.h"

namespace lumora::devserver {

std::shared_ptr<const EncodedImage> RenderedImageCache::find(const std::string& key) {
    std::scoped_lock lock(mutex_);
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) {
        return nullptr;
    }
    // splice relinks the node without copying it, so the iterator stored in byKey_ remains valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void RenderedImageCache::insert(const std::string& key, std::shared_ptr<const EncodedImage> image) {
    const auto size = image->bytes.size();
    if (size > byteLimit_) {
        return;
    }
    std::scoped_lock lock(mutex_);
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        _erase(found->second);
    }
    // Ends because size ≤ byteLimit_ was checked before locking. With limit 100, 80 held and size
    // 30, the oldest entries go until bytes_ ≤ 70; at worst the list empties.
    while (bytes_ + size > byteLimit_) {
        _erase(std::prev(entries_.end()));
    }
    entries_.emplace_front(key, std::move(image));
    byKey_.emplace(key, entries_.begin());
    bytes_ += size;
}

std::size_t RenderedImageCache::bytes() const {
    std::scoped_lock lock(mutex_);
    return bytes_;
}

void RenderedImageCache::_erase(std::list<Entry>::iterator entry) {
    bytes_ -= entry->second->bytes.size();
    byKey_.erase(entry->first);
    entries_.erase(entry);
}

}  // namespace lumora::devserver

/*
 * Keeps decoded images in a list ordered by last use, with a map from key to list node for lookup,
 * and keeps totalBytes_ equal to the sum of the entries' byte counts. Lookups move a hit to the
 * front; inserts and limit changes evict from the back until the total fits.
 */
#include "platform/net/images/ImageCache.h"

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

// Four bytes per pixel: a 100 x 50 pixel image counts as 20,000 bytes.
std::size_t ImageCache::bytesOf(const UIImage& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * image.pixelHeight() * 4;
}

std::shared_ptr<UIImage> ImageCache::cachedImage(const std::string& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) {
        return nullptr;
    }
    // splice relinks the node without invalidating the iterator stored in byKey_, so the map stays
    // valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

void ImageCache::cacheImage(const std::string& key, std::shared_ptr<UIImage> image) {
    // An old entry under the same key goes first so its bytes are not counted twice; a null image
    // then only removes.
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        _remove(found->second);
    }
    if (!image) {
        return;
    }
    const std::size_t bytes = bytesOf(*image);
    if (bytes > byteLimit_) {
        return;
    }
    // Makes room before inserting: with a 64 MiB limit and an 8 MiB image, the rest is cut to at
    // most 56 MiB.
    _evictDownTo(byteLimit_ - bytes);
    entries_.push_front({key, std::move(image), bytes});
    byKey_[key] = entries_.begin();
    totalBytes_ += bytes;
}

void ImageCache::removeAllImages() {
    entries_.clear();
    byKey_.clear();
    totalBytes_ = 0;
}

void ImageCache::setByteLimit(std::size_t bytes) {
    byteLimit_ = bytes;
    _evictDownTo(bytes);
}

void ImageCache::_evictDownTo(std::size_t bytes) {
    while (totalBytes_ > bytes && !entries_.empty()) {
        _remove(std::prev(entries_.end()));
    }
}

void ImageCache::_remove(std::list<Entry>::iterator entry) {
    totalBytes_ -= entry->bytes;
    byKey_.erase(entry->key);
    entries_.erase(entry);
}

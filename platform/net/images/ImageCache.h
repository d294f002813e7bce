#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/UIImage.h"

// Decoded images by URL, in memory, up to a limit on their pixels' bytes: past it the least
// recently used go first. An image larger than the whole limit is not kept. Main run loop only.
class ImageCache {
  public:
    static constexpr std::size_t kDefaultByteLimit = 64 * 1024 * 1024;

    // The image loader's cache.
    static ImageCache& shared();

    explicit ImageCache(std::size_t byteLimit = kDefaultByteLimit) : byteLimit_(byteLimit) {}

    // Nothing when not kept; a hit counts as a use.
    std::shared_ptr<UIImage> cachedImage(const std::string& key);
    void cacheImage(const std::string& key, std::shared_ptr<UIImage> image);
    void removeAllImages();

    std::size_t byteLimit() const { return byteLimit_; }
    // Evicts at once down to the new limit.
    void setByteLimit(std::size_t bytes);
    std::size_t totalBytes() const { return totalBytes_; }

    static std::size_t bytesOf(const UIImage& image);

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<UIImage> image;
        std::size_t bytes;
    };

    void _evictDownTo(std::size_t bytes);
    void _remove(std::list<Entry>::iterator entry);

    std::size_t byteLimit_;
    std::size_t totalBytes_ = 0;
    // Most recently used first.
    std::list<Entry> entries_;
    std::map<std::string, std::list<Entry>::iterator> byKey_;
};

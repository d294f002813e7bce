#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumora::devserver {

// An image ready to send.
struct EncodedImage {
    std::string bytes;
    std::string contentType;
    std::string etag;
};

// Encoded images by key, the least recently used dropped first once they hold more than the
// byte limit. Safe from any thread.
class RenderedImageCache {
  public:
    explicit RenderedImageCache(std::size_t byteLimit) : byteLimit_(byteLimit) {}

    std::shared_ptr<const EncodedImage> find(const std::string& key);
    // An image larger than the whole limit is not kept.
    void insert(const std::string& key, std::shared_ptr<const EncodedImage> image);
    std::size_t bytes() const;

  private:
    using Entry = std::pair<std::string, std::shared_ptr<const EncodedImage>>;

    const std::size_t byteLimit_;
    mutable std::mutex mutex_;
    // Most recently used first.
    std::list<Entry> entries_;
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::size_t bytes_ = 0;

    void _erase(std::list<Entry>::iterator entry);
};

}  // namespace lumora::devserver

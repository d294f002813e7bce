#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "services/devserver/ArtworkIndex.h"
#include "services/devserver/ImageSize.h"
#include "services/devserver/RenderedImageCache.h"
#include "services/devserver/Route.h"

namespace lumora::devserver {

// The images the sample data's URLs point at, drawn at the size the query asks for ("w" and
// "h" in pixels) and kept once drawn. Must outlive the server that serves its routes.
class ImageRoutes {
  public:
    static constexpr std::size_t kCacheBytes = 64 * 1024 * 1024;

    explicit ImageRoutes(ArtworkIndex index, std::size_t cacheBytes = kCacheBytes);

    std::vector<Route> routes();

    // How many images were drawn rather than answered from the cache.
    int renderCount() const { return renders_; }
    std::size_t cachedBytes() const { return cache_.bytes(); }

  private:
    ArtworkIndex index_;
    RenderedImageCache cache_;
    std::atomic<int> renders_ = 0;

    void _answer(const httplib::Request& request, httplib::Response& response);
    std::shared_ptr<const EncodedImage> _image(const std::string& path, const IndexedImage& image,
                                               ImageSize size);
};

}  // namespace lumora::devserver

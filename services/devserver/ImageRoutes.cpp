/*
 * Serves drawn images. The request path is looked up in the ArtworkIndex and the "w" and "h"
 * parameters are parsed into a size. The image is then drawn by PosterRenderer and encoded as JPEG
 * or PNG, following the indexed format. Results are cached by path and size. Each answer carries a
 * day-long Cache-Control and an ETag taken from a hash of the bytes, and a request that already
 * holds that ETag gets a 304 with no body.
 */
#include "services/devserver/ImageRoutes.h"

#include <fmt/format.h>

#include "services/devserver/ImageEncoding.h"
#include "services/devserver/JsonResponse.h"
#include "services/devserver/PosterRenderer.h"

namespace lumora::devserver {

namespace {

// The images of a path never change while the server runs.
constexpr std::string_view kImageCache = "public, max-age=86400";
constexpr int kJpegQuality = 88;

// Turns an absent parameter into no value, so ImageSize::parse can tell an absent parameter from
// an empty one.
std::optional<std::string> parameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        return std::nullopt;
    }
    return request.get_param_value(name);
}

}  // namespace

ImageRoutes::ImageRoutes(ArtworkIndex index, std::size_t cacheBytes)
    : index_(std::move(index)), cache_(cacheBytes) {}

std::vector<Route> ImageRoutes::routes() {
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        _answer(request, response);
    };
    // The catalogue's images, and the ads' creatives (AdRoutes).
    return {{"GET", "/images/.+", answer}, {"GET", "/ads/creatives/.+", answer}};
}

void ImageRoutes::_answer(const httplib::Request& request, httplib::Response& response) {
    const auto* image = index_.find(request.path);
    if (!image) {
        JsonResponse::sendError(response, 404, fmt::format("no image {}", request.path));
        return;
    }
    // The path is checked before the size: an unknown path gives 404 even when the size is also
    // bad.
    const auto parsed = ImageSize::parse(parameter(request, "w"), parameter(request, "h"));
    if (!parsed.size) {
        JsonResponse::sendError(response, 400, parsed.error);
        return;
    }
    const auto encoded = _image(request.path, *image, *parsed.size);
    response.set_header("Cache-Control", std::string(kImageCache));
    response.set_header("ETag", encoded->etag);
    // A substring search, so a header listing several ETags, or one giving it in weak W/"..."
    // form, still matches.
    if (request.get_header_value("If-None-Match").find(encoded->etag) != std::string::npos) {
        response.status = 304;
        return;
    }
    response.set_content(encoded->bytes, encoded->contentType);
}

std::shared_ptr<const EncodedImage> ImageRoutes::_image(const std::string& path,
                                                        const IndexedImage& image, ImageSize size) {
    // For example "/images/a.jpg@320x180": each size of a path is drawn and cached on its own.
    const auto key = fmt::format("{}@{}x{}", path, size.width, size.height);
    if (auto cached = cache_.find(key)) {
        return cached;
    }
    const bool jpeg = image.format == ImageFormat::Jpeg;
    const auto surface = PosterRenderer::render(image.artwork, size, jpeg);
    auto bytes = jpeg ? encodeJpeg(surface.get(), kJpegQuality) : encodePng(surface.get());
    // The ETag is stableHash of the bytes as 16 zero-padded hex digits inside quotes, so the same
    // bytes always give the same tag.
    const auto etag = fmt::format("\"{:016x}\"", stableHash(bytes));
    auto encoded = std::make_shared<const EncodedImage>(
        EncodedImage{std::move(bytes), jpeg ? "image/jpeg" : "image/png", etag});
    // Counted only on a cache miss; renderCount reads this counter.
    ++renders_;
    cache_.insert(key, encoded);
    return encoded;
}

}  // namespace lumora::devserver

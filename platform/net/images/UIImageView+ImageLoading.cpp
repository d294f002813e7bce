/*
 * Loads remote images onto views: the cache first, else an HTTP data task owned by a
 * PendingImageRequest kept in the view's associated objects under kPendingRequestKey. Removing
 * that entry, by cancelImageRequest, a new request or the view's destruction, destroys the
 * PendingImageRequest, which cancels the task. The continuations hold the view and the pending
 * request only weakly, so a result whose pending request expired is dropped. Fetched images are
 * decoded, cached by URL string, then handed to the success handler or set on the view.
 */
#include "platform/net/images/UIImageView+ImageLoading.h"

#include <fmt/format.h>

#include "platform/foundation/UIScreen.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURLError.h"
#include "platform/net/images/ImageCache.h"
#include "platform/net/images/ImageDecoder.h"

namespace {

// Only its address is used, as the key of the view's associated object.
const char kPendingRequestKey = 0;

// The request a view waits for. It ends the transfer when it goes: replaced, cancelled, or gone
// with its view.
class PendingImageRequest {
  public:
    explicit PendingImageRequest(HTTPTask task) : task_(std::move(task)) {}
    ~PendingImageRequest() { task_.cancel(); }
    PendingImageRequest(const PendingImageRequest&) = delete;
    PendingImageRequest& operator=(const PendingImageRequest&) = delete;

  private:
    HTTPTask task_;
};

// One copy shared by both continuations through a shared_ptr.
struct Handlers {
    HTTPRequest request;
    UIImageViewImageSuccess success;
    UIImageViewImageFailure failure;
};

// The fetched image, or why there is none.
std::variant<std::shared_ptr<UIImage>, NSError> imageFrom(const HTTPResponse& response) {
    // Checked before decoding, so a 404 error page is never decoded.
    if (response.statusCode < 200 || response.statusCode > 299) {
        return makeNSURLError(NSURLErrorBadServerResponse, response.URL.absoluteString(),
                              fmt::format("HTTP status {}", response.statusCode));
    }
    return ImageDecoder::imageWithData(response.body, UIScreen::mainScreen()->scale());
}

void finish(const std::weak_ptr<UIImageView>& weakView,
            const std::weak_ptr<PendingImageRequest>& weakPending, const Handlers& handlers,
            const std::optional<HTTPResponse>& response,
            const std::variant<std::shared_ptr<UIImage>, NSError>& outcome) {
    const auto view = weakView.lock();
    // An expired pending request means the view got a new request or was cancelled meanwhile, so
    // this result is stale.
    if (!view || weakPending.expired()) {
        return;
    }
    // Clears the slot so the view has no pending request left.
    view->associatedObjects.erase(&kPendingRequestKey);
    if (const auto* error = std::get_if<NSError>(&outcome)) {
        if (handlers.failure) {
            handlers.failure(handlers.request, response, *error);
        }
        return;
    }
    const auto& image = std::get<std::shared_ptr<UIImage>>(outcome);
    // Cached under the same URL string the lookup in setImageWithURLRequest uses, so a later
    // request for it is answered at once.
    ImageCache::shared().cacheImage(handlers.request.URL.absoluteString(), image);
    if (handlers.success) {
        handlers.success(handlers.request, response, image);
    } else {
        view->setImage(image);
    }
}

}  // namespace

void setImageWithURL(UIImageView& imageView, const NSURL& url,
                     std::shared_ptr<UIImage> placeholder) {
    setImageWithURLRequest(imageView, HTTPRequest(url), std::move(placeholder), nullptr, nullptr);
}

void setImageWithURLRequest(UIImageView& imageView, HTTPRequest request,
                            std::shared_ptr<UIImage> placeholder, UIImageViewImageSuccess success,
                            UIImageViewImageFailure failure) {
    // Any earlier request is cancelled before a cache hit too, so its late result cannot overwrite
    // this one.
    cancelImageRequest(imageView);
    if (auto cached = ImageCache::shared().cachedImage(request.URL.absoluteString())) {
        if (success) {
            success(request, std::nullopt, cached);
        } else {
            imageView.setImage(std::move(cached));
        }
        return;
    }
    if (placeholder) {
        imageView.setImage(std::move(placeholder));
    }
    // A caller's own Accept header is kept.
    if (!request.headers.valueForHTTPHeaderField("Accept")) {
        request.headers.setValue("image/*", "Accept");
    }
    const HTTPTask task = HTTPClient::shared().dataTask(request);
    const auto pending = std::make_shared<PendingImageRequest>(task);
    // The view holds the only strong reference; its lifetime bounds the transfer's.
    imageView.associatedObjects[&kPendingRequestKey] = pending;

    // weak_from_this needs the view owned by a shared_ptr; the lock and cast give a weak pointer
    // of the view's own type.
    const std::weak_ptr<UIImageView> weakView =
        std::static_pointer_cast<UIImageView>(imageView.weak_from_this().lock());
    const std::weak_ptr<PendingImageRequest> weakPending = pending;
    const auto handlers =
        std::make_shared<const Handlers>(Handlers{request, std::move(success), std::move(failure)});
    task.promise()
        .then([=](const HTTPResponse& response) {
            // A delivered response still fails here on a bad status or undecodable body.
            finish(weakView, weakPending, *handlers, response, imageFrom(response));
        })
        .catchError([=](const NSError& error) {
            // Transport failures have no response, so the failure handler gets nothing for it.
            finish(weakView, weakPending, *handlers, std::nullopt, error);
        });
}

void cancelImageRequest(UIImageView& imageView) {
    imageView.associatedObjects.erase(&kPendingRequestKey);
}

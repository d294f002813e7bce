#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/net/HTTPRequest.h"
#include "platform/net/HTTPResponse.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"

// Remote images on image views, through the shared HTTP client and the shared image cache.
// Each view has at most one request pending, kept on the view: a new request, a cancel, or the
// view going away cancels it, and a cancelled request runs neither handler, so a late image
// never lands in a view that was reused meanwhile. Handlers run on the main run loop. The view
// must be owned by a shared_ptr and is held weakly while the request runs. Main run loop only.

// `response` is nothing when the image came from the memory cache.
using UIImageViewImageSuccess =
    std::function<void(const HTTPRequest& request, const std::optional<HTTPResponse>& response,
                       const std::shared_ptr<UIImage>& image)>;
// `response` is nothing when none arrived (a network failure).
using UIImageViewImageFailure = std::function<void(
    const HTTPRequest& request, const std::optional<HTTPResponse>& response, const NSError& error)>;

// Shows the image at `url`, and `placeholder` (when given) until it arrives.
void setImageWithURL(UIImageView& imageView, const NSURL& url,
                     std::shared_ptr<UIImage> placeholder = nullptr);

// Cancels the view's pending request, then answers from the cache at once (success with no
// response) or shows `placeholder` (when given) and sends the request. A fetched image goes into
// the cache, then to `success` with the response. Without a success handler the image is shown
// on the view. A status outside 200-299 fails with NSURLErrorBadServerResponse, a body that is
// not a PNG or JPEG image with NSURLErrorCannotDecodeContentData; the view is left as it is.
void setImageWithURLRequest(UIImageView& imageView, HTTPRequest request,
                            std::shared_ptr<UIImage> placeholder, UIImageViewImageSuccess success,
                            UIImageViewImageFailure failure);

// Cancels the view's pending request, if any.
void cancelImageRequest(UIImageView& imageView);

/*
 * Asks the placeholder view to load its image from `url`, resized to the view's current frame
 * width and height, or with no URL when `url` is empty.
 */
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"

#include <utility>

#include "shared/Categories/NSURL+QVPathPlaceholders.h"

void QVLoadImageFittingView(QVPlaceHolderImageView& view, const std::optional<NSURL>& url,
                            std::shared_ptr<UIColor> color) {
    const CGSize size = view.frame().size;
    view.loadImageWithURL(url ? qv_urlWithWidth(*url, size.width, size.height) : std::nullopt,
                          std::move(color));
}

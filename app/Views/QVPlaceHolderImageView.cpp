/*
 * Loads a remote image into the placeholder view. Each load first cancels the view's pending
 * request, clears the old image and sets the background colour. It then starts a request whose
 * completion sets the image. The one-argument form passes the loading charcoal.
 */
#include "app/Views/QVPlaceHolderImageView.h"

#include <utility>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Weakly.h"
#include "platform/net/images/UIImageView+ImageLoading.h"

void QVPlaceHolderImageView::loadImageWithURL(const std::optional<NSURL>& url) {
    loadImageWithURL(url, QVStyleHelper::loadingImageCharcoalColor());
}

void QVPlaceHolderImageView::loadImageWithURL(const std::optional<NSURL>& url,
                                              std::shared_ptr<UIColor> color) {
    // Cancelled before anything else, so the earlier request's image does not land over this load
    // in a reused cell.
    cancelImageRequest(*this);
    setImage(nullptr);
    setBackgroundColor(std::move(color));
    // No URL leaves the cleared image over the colour alone.
    if (!url) {
        return;
    }
    setImageWithURLRequest(
        *this, HTTPRequest(*url), nullptr,
        weakly(
            sharedAs<QVPlaceHolderImageView>(),
            [](QVPlaceHolderImageView& placeholder, const HTTPRequest&,
               const std::optional<HTTPResponse>& response, const std::shared_ptr<UIImage>& image) {
                placeholder.contentMode = UIViewContentMode::ScaleToFill;
                // A completion with no response shows its image at once. One with a response
                // starts at alpha 0 and fades to 1 over 0.3 s.
                if (!response) {
                    placeholder.setImage(image);
                    return;
                }
                placeholder.setAlpha(0);
                placeholder.setImage(image);
                UIView::animate(0.3, [&placeholder] { placeholder.setAlpha(1); });
            }),
        nullptr);
}

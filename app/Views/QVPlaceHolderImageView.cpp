#include "app/Views/QVPlaceHolderImageView.h"

#include <utility>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/net/images/UIImageView+ImageLoading.h"

void QVPlaceHolderImageView::loadImageWithURL(const std::optional<NSURL>& url) {
    loadImageWithURL(url, QVStyleHelper::loadingImageCharcoalColor());
}

void QVPlaceHolderImageView::loadImageWithURL(const std::optional<NSURL>& url,
                                              std::shared_ptr<UIColor> color) {
    cancelImageRequest(*this);
    setImage(nullptr);
    setBackgroundColor(std::move(color));
    if (!url) {
        return;
    }
    const std::weak_ptr<QVPlaceHolderImageView> weakSelf = sharedAs<QVPlaceHolderImageView>();
    setImageWithURLRequest(
        *this, HTTPRequest(*url), nullptr,
        [weakSelf](const HTTPRequest&, const std::optional<HTTPResponse>& response,
                   const std::shared_ptr<UIImage>& image) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->contentMode = UIViewContentMode::ScaleToFill;
            if (!response) {
                self->setImage(image);
                return;
            }
            self->setAlpha(0);
            self->setImage(image);
            UIView::animate(0.3, [self] { self->setAlpha(1); });
        },
        nullptr);
}

/*
 * Fills a channel row with its name, then loads its logo sized to the logo view over a clear
 * background.
 */
#include "app/Views/QVSearchChannelTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"

void QVSearchChannelTableViewCell::setupWithChannel(const std::shared_ptr<QVChannel>& channel) {
    if (const auto label = channelLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::ListItem, channel ? channel->displayName : std::nullopt));
    }
    // Layout runs before the load so the logo view's frame has its final size when the URL's
    // [width] and [height] are filled.
    layoutIfNeeded();
    if (const auto logo = channelLogoImageView.lock()) {
        QVLoadImageFittingView(*logo, channel ? channel->logo : std::nullopt,
                               UIColor::clearColor());
    }
    setBackgroundColor(QVStyleHelper::blackColor());
}

/*
 * Fills a show tile for a given show, including a null one. It lays out first so the image view's
 * frame gives the size at which to request the tile image. It then sets the colours and caption,
 * loads the image, and shows the dark band only when the show has an overlay title.
 */
#include "app/Views/Sections/QVSectionShowCollectionViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/UILabel.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVShow.h"

void QVSectionShowCollectionViewCell::setupWithShow(const std::shared_ptr<QVShow>& show) {
    // The image is asked for at the size the tile is laid out at.
    layoutIfNeeded();
    const auto band = labelContainerView.lock();
    const auto title = titleLabel.lock();
    const auto image = imageView.lock();
    band->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    title->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::OverlayCaption, show ? show->overlayTitle.value_or("") : ""));
    std::optional<NSURL> url;
    // A missing show, image set or tile image leaves the URL empty, and loadImageWithURL is still
    // called with it.
    if (show && show->images && show->images->showTile) {
        const CGSize size = image->frame().size;
        // A 180 by 134 image frame asks for the tile at width 180 and height 134.
        url = qv_urlWithWidth(*show->images->showTile, size.width, size.height);
    }
    image->loadImageWithURL(url);
    band->setHidden(!(show && show->hasOverlayTitle()));
}

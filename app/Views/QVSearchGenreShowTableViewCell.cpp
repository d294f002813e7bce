/*
 * Fills a show row with its title. When the show has a tile, it sizes the image view for the
 * screen class, relays out the cell and loads the tile at that size over charcoal.
 */
#include "app/Views/QVSearchGenreShowTableViewCell.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"

namespace {

// Small gives 136×100, Regular 160×118, and Large 176×130. The final return after the switch also
// gives 176×130.
CGSize tileSizeForScreen() {
    switch (QVScreenSizeHelper::screenSize()) {
        case QVScreenSize::Small:
            return {136, 100};
        case QVScreenSize::Regular:
            return {160, 118};
        case QVScreenSize::Large:
            break;
    }
    return {176, 130};
}

}  // namespace

void QVSearchGenreShowTableViewCell::setupWithShow(const std::shared_ptr<QVShow>& show) {
    if (const auto label = showTitleLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::ItemTitle,
                                                               show ? show->name : std::nullopt));
    }
    std::optional<NSURL> tile;
    // A null show, or one with no images, gives no tile. The constraints then keep their last
    // constants and only charcoal shows.
    if (show && show->images) {
        tile = show->images->showTile;
    }
    if (tile) {
        const CGSize size = tileSizeForScreen();
        if (const auto width = showImageViewWidthConstraint.lock()) {
            width->setConstant(size.width);
        }
        if (const auto height = showImageViewHeightConstraint.lock()) {
            height->setConstant(size.height);
        }
        // Laid out at the height the new picture asks for, so its URL asks for its own size.
        systemLayoutSizeFittingSize({bounds().size.width, 0});
    }
    if (const auto image = showImageView.lock()) {
        QVLoadImageFittingView(*image, tile, QVStyleHelper::loadingImageCharcoalColor());
    }
    setBackgroundColor(QVStyleHelper::blackColor());
}

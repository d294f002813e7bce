/*
 * Styles the hero cell once it is loaded, fills its title band from a show, and asks for the art
 * after layout. awakeFromNib takes colours and spacings from the style helper. setupWithShow
 * stores the show and sets the text and whether the band shows. didFinishLayingOutCell reads that
 * stored show and the image view's laid-out size to build the art URL, so the art matches the show
 * only when setupWithShow ran first.
 */
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVShow.h"

void QVDashboardHeroCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    dividerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    showNameContainer.lock()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    titleLeadingConstraint.lock()->setConstant(QVStyleHelper::dashboardTitlesIndent());
    titleTopConstraint.lock()->setConstant(QVStyleHelper::heroTopSpacing());
    titleBottomConstraint.lock()->setConstant(QVStyleHelper::heroBottomSpacing());
    // The band is as tall as the title plus the spacings around it; with spacings of 16 and 8 it
    // is 16 + 30 + 8 = 54.
    showNameContainerHeightConstraint.lock()->setConstant(
        QVStyleHelper::heroTopSpacing() + kTitleHeight + QVStyleHelper::heroBottomSpacing());
}

void QVDashboardHeroCollectionViewCell::setupWithShow(const std::shared_ptr<QVShow>& heroShow) {
    show = heroShow;
    showName.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::HeroTitle, show ? show->overlayTitle.value_or("") : ""));
    setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    const auto container = showNameContainer.lock();
    container->setBackgroundColor(QVStyleHelper::showDetailsBackgroundColour());
    // The band hides when there is no show or no overlay title, even though the label was already
    // given text, possibly empty.
    container->setHidden(!(show && show->hasOverlayTitle()));
}

void QVDashboardHeroCollectionViewCell::didFinishLayingOutCell() {
    const auto image = imageView.lock();
    std::optional<NSURL> url;
    // Without hero art the URL stays empty, and the empty optional is still passed on.
    if (show && show->images && show->images->dashboardHero) {
        // The image view's frame after layout, so the art is asked for at the size it is shown.
        const CGSize size = image->frame().size;
        url = qv_urlWithWidth(*show->images->dashboardHero, size.width, size.height);
    }
    image->loadImageWithURL(url);
}

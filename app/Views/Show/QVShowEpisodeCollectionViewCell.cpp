/*
 * Styles and fills an episode cell and forwards taps on its text area. awakeFromNib colours the
 * outlets and adds the tap recogniser once. setupWithShowName stores the episode and callback,
 * fills the texts, picks the tile size and then lets the tile draw its played state at that size.
 * prepareForReuse clears the tile's state between uses.
 */
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"

#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVVideoObject.h"

namespace {

// The phone row's image by screen size.
CGSize phoneImageSize() {
    // All three sizes are 16:9; Large, and any value not listed, falls through to 192 by 108.
    switch (QVScreenSizeHelper::screenSize()) {
        case QVScreenSize::Small:
            return CGSizeMake(144, 81);
        case QVScreenSize::Regular:
            return CGSizeMake(160, 90);
        case QVScreenSize::Large:
            break;
    }
    return CGSizeMake(192, 108);
}

}  // namespace

void QVShowEpisodeCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    contentView()->setBackgroundColor(QVStyleHelper::blackColor());
    setBackgroundColor(QVStyleHelper::blackColor());
    // The outlets are locked without checks, so the nib must have connected every one of them.
    dividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
    rightSideDividerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    episodeView.lock()->setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    // Once per cell: a reused cell must not pile up recognisers.
    const auto region = moreInformationTouchRegion.lock();
    region->userInteractionEnabled = true;
    region->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        sharedAs<QVShowEpisodeCollectionViewCell>(),
        &QVShowEpisodeCollectionViewCell::moreInformationTapped));
}

void QVShowEpisodeCollectionViewCell::prepareForReuse() {
    QVBaseCollectionViewCell::prepareForReuse();
    episodeView.lock()->cleanUpDisplayState();
}

void QVShowEpisodeCollectionViewCell::setupWithShowName(const std::string& name,
                                                        std::shared_ptr<QVVideoObject> episode,
                                                        QVVideoCallback moreInformationCallback,
                                                        bool hideDivider) {
    const auto tile = episodeView.lock();
    // The tile gets the episode before it is moved into video below; swapping the two lines would
    // hand the tile an empty pointer.
    tile->setupWithVideo(episode, name, QVEpisodeViewDisplayStyle::Cell);
    showName = name;
    video = std::move(episode);
    callback = std::move(moreInformationCallback);
    showTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::Detail, name));
    titleLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::ItemTitle, video ? video->name.value_or("") : ""));
    const auto date = dateLabel.lock();
    // Cleared first so that a reused cell shows no stale date when the episode has none.
    date->setText("");
    if (video && video->availableDate) {
        date->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Detail, QVDisplayHelper::availableStringFromDate(video->availableDate)));
    }
    dividerView.lock()->setHidden(hideDivider);
    const auto width = episodeImageContainerWidthConstraint.lock();
    const auto height = episodeImageContainerHeightConstraint.lock();
    const bool phone = isPhone();
    // Only phone episodes with a show tile image resize the tile; otherwise the constraints keep
    // whatever constants they already hold.
    if (phone && video && video->images && video->images->showTile) {
        const CGSize size = phoneImageSize();
        width->setConstant(size.width);
        height->setConstant(size.height);
    }
    // Layout runs before the tile measures, and the tile is given the constraint constants, for
    // example 160 by 90 on a regular phone.
    layoutIfNeeded();
    tile->updateDisplayedStateWithImageSize(CGSizeMake(width->constant(), height->constant()));
}

void QVShowEpisodeCollectionViewCell::moreInformationTapped() {
    // An empty callback skips the hand-off, but the analytics action is sent either way.
    if (callback) {
        callback(video);
    }
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::VideoDetail, nullptr);
}

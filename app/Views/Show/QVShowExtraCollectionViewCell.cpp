/*
 * Styles and fills a cell of the extras strip. awakeFromNib colours the outlets, makes the
 * button's image fill it, adds the tap recogniser for the texts and hides the progress bar.
 * setupWithVideo fills the titles and length, loads the picture at its laid-out size, and shows
 * the overlay, bar and button image that match the clip's played state. A tap on the texts hands
 * the stored clip to the callback.
 */
#include "app/Views/Show/QVShowExtraCollectionViewCell.h"

#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/Models/QVVideoObject.h"

void QVShowExtraCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    episodeOverlayView.lock()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    titleContainerView.lock()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    const auto button = playButton.lock();
    // Fill alignment stretches the button's image over the whole button, and with
    // adjustsImageWhenDisabled off the image is never dimmed.
    button->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Fill;
    button->contentVerticalAlignment = UIControlContentVerticalAlignment::Fill;
    button->adjustsImageWhenDisabled = false;
    contentView()->setBackgroundColor(QVStyleHelper::blackColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
    const auto touch = moreInfomationTouchView.lock();
    touch->userInteractionEnabled = true;
    touch->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        sharedAs<QVShowExtraCollectionViewCell>(),
        &QVShowExtraCollectionViewCell::viewMoreInformation));
    const auto progress = watchedProgressOuterContainer.lock();
    progress->setBackgroundColor(QVStyleHelper::progressBackgroundColor());
    // The bar stays hidden until setupWithVideo finds the clip in progress.
    progress->setHidden(true);
    watchedProgressInnerView.lock()->setBackgroundColor(QVStyleHelper::pinkRedColor());
}

void QVShowExtraCollectionViewCell::setupWithVideo(std::shared_ptr<QVVideoObject> extra,
                                                   const std::string& showTitle,
                                                   QVVideoCallback moreInformationCallback) {
    callback = std::move(moreInformationCallback);
    // extra must not be null: its fields are read below without a check.
    video = std::move(extra);
    showTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::OverlayCaption, showTitle));
    titleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::ItemTitle, video->name.value_or("")));
    // A missing duration is shown as the time string for 0 seconds.
    timeLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::Detail,
        QVDisplayHelper::sharedInstance().secondsToTimeString(video->duration.value_or(0))));
    // The picture is asked for at the size it is drawn, and the bar measured: lay out first.
    contentView()->layoutIfNeeded();
    const auto image = extraImageView.lock();
    // With no video tile the URL stays empty, and the image view is asked to load nothing.
    std::optional<NSURL> url;
    if (video->images && video->images->videoTile) {
        const CGSize size = image->frame().size;
        url = qv_urlWithWidth(*video->images->videoTile, size.width, size.height);
    }
    image->loadImageWithURL(url);
    const auto overlay = episodeOverlayView.lock();
    const auto progress = watchedProgressOuterContainer.lock();
    const QVVideoPlayedState state = video->playedState();
    // Complete shows only the overlay, InProgress only the bar, and any other state shows neither.
    overlay->setHidden(state != QVVideoPlayedState::Complete);
    progress->setHidden(state != QVVideoPlayedState::InProgress);
    if (state == QVVideoPlayedState::InProgress) {
        // Set only while in progress. The track's width comes from the layout above, so a 330 pt
        // track at half played leaves the inner bar 165 pt wide.
        watchedProgressTrailingConstraint.lock()->setConstant(QVProgressTrailingInset(
            progress->frame().size.width, video->percentageOfVideoPlayed()));
    }
    QVStyleHelper::applyImageToPlayStateButton(*playButton.lock(), state);
}

void QVShowExtraCollectionViewCell::viewMoreInformation() {
    // With an empty callback the tap does nothing.
    if (callback) {
        callback(video);
    }
}

/*
 * Drives an episode tile's display from a video's played state. setupWithVideo stores the video
 * and style and sets the show caption. updateDisplayedStateWithImageSize then loads the tile image
 * at a given or current size and chooses which of the overlay, progress bar, play button and title
 * container to show. cleanUpDisplayState, run when the view is embedded, resets colours and hides
 * the overlay and progress, and _showCompletedState is the shared path for finished episodes.
 */
#include "app/Views/Show/QVEpisodeView.h"

#include <algorithm>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/Models/QVVideoObject.h"

CGFloat QVProgressTrailingInset(CGFloat width, double fraction) {
    return width * (1 - std::clamp(fraction, 0.0, 1.0));
}

std::string QVEpisodeView::nibName() const {
    const std::string name = "QVEpisodeView";
    // On pads the ~ipad nib is used only if it exists; otherwise both kinds of device share the
    // plain name.
    return isPad() && UINib::nibExists(name + "~ipad") ? name + "~ipad" : name;
}

void QVEpisodeView::didEmbedView(UIView& /*view*/) {
    translatesAutoresizingMaskIntoConstraints = false;
    episodeImageView.lock()->translatesAutoresizingMaskIntoConstraints = false;
    // Embedding starts from the cleaned state, so the overlay and progress stay hidden until an
    // update decides otherwise.
    cleanUpDisplayState();
}

void QVEpisodeView::cleanUpDisplayState() {
    const auto overlay = episodeOverlayView.lock();
    overlay->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    overlay->setHidden(true);
    episodeImageView.lock()->setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    const auto container = watchedEpisodeProgressContainerView.lock();
    container->setBackgroundColor(QVStyleHelper::progressBackgroundColor());
    watchedEpisodeProgressOuterView.lock()->setBackgroundColor(
        QVStyleHelper::progressBackgroundColor());
    watchedEpisodeProgressInnerView.lock()->setBackgroundColor(QVStyleHelper::pinkRedColor());
    container->setHidden(true);
    titleContainerView.lock()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    showTitleLabel.lock()->setText("");
    playEpisodeButton.lock()->adjustsImageWhenDisabled = false;
}

// This only stores and styles; the image, overlay and progress are left as they are until
// updateDisplayedStateWithImageSize runs.
void QVEpisodeView::setupWithVideo(std::shared_ptr<QVVideoObject> newVideo,
                                   const std::optional<std::string>& showTitle,
                                   QVEpisodeViewDisplayStyle style) {
    video = std::move(newVideo);
    displayStyle = style;
    showTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::OverlayCaption, showTitle.value_or("")));
    setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    episodeImageBackgroundView.lock()->setBackgroundColor(
        QVStyleHelper::loadingImageCharcoalColor());
    // The title container is shown again here because an update in the details style hides it.
    titleContainerView.lock()->setHidden(false);
}

void QVEpisodeView::updateDisplayedStateWithImageSize(CGSize size) {
    const auto image = episodeImageView.lock();
    // A zero size stands for none given, so the image view's current frame is used.
    if (size == CGSizeZero) {
        size = image->frame().size;
    }
    std::optional<NSURL> url;
    // With no video or no tile image, the load is asked for with an empty URL.
    if (video && video->images && video->images->videoTile) {
        url = qv_urlWithWidth(*video->images->videoTile, size.width, size.height);
    }
    image->loadImageWithURL(url);
    const auto button = playEpisodeButton.lock();
    // A null video counts as unplayed, so the in-progress branch below runs only when video is
    // set.
    const QVVideoPlayedState state = video ? video->playedState() : QVVideoPlayedState::Unplayed;
    // The details style hides the overlay, progress, button and title. A completed video then
    // brings the overlay back through _showCompletedState, which also sets the button's image
    // while the button stays hidden.
    if (displayStyle == QVEpisodeViewDisplayStyle::Details) {
        episodeOverlayView.lock()->setHidden(true);
        watchedEpisodeProgressContainerView.lock()->setHidden(true);
        button->setHidden(true);
        titleContainerView.lock()->setHidden(true);
        if (state == QVVideoPlayedState::Complete) {
            _showCompletedState();
        }
    } else if (state == QVVideoPlayedState::Complete) {
        _showCompletedState();
    } else if (state == QVVideoPlayedState::InProgress) {
        episodeOverlayView.lock()->setHidden(true);
        watchedEpisodeProgressContainerView.lock()->setHidden(false);
        QVStyleHelper::applyImageToPlayStateButton(*button, QVVideoPlayedState::InProgress);
        // On phones the bar is narrower than the image by kPhoneProgressInset, never below 0,
        // while on pads it spans the image. A 300-wide image on a pad, half played, gives a
        // trailing inset of 150.
        const CGFloat bar =
            isPad() ? size.width : std::max<CGFloat>(size.width - kPhoneProgressInset, 0);
        watchedProgressInnerViewTrailingConstraint.lock()->setConstant(
            QVProgressTrailingInset(bar, video->percentageOfVideoPlayed()));
    } else {
        episodeOverlayView.lock()->setHidden(true);
        watchedEpisodeProgressContainerView.lock()->setHidden(true);
        QVStyleHelper::applyImageToPlayStateButton(*button, QVVideoPlayedState::Unplayed);
    }
    button->adjustsImageWhenDisabled = false;
}

// Shows the overlay of a finished episode, hides the progress bar and sets the play button's
// complete image; whether the button is visible is left to the caller.
void QVEpisodeView::_showCompletedState() {
    episodeOverlayView.lock()->setHidden(false);
    watchedEpisodeProgressContainerView.lock()->setHidden(true);
    QVStyleHelper::applyImageToPlayStateButton(*playEpisodeButton.lock(),
                                               QVVideoPlayedState::Complete);
}

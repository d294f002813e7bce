// The player's hooks for casting, AirPlay and up next; the behaviour lives in
// QVPlayerCastHandover, QVPlayerAirPlayMonitor, QVPlayerNowPlaying and QVPlayerUpNextPresenter.
#include "app/Controllers/Player/QVPlayerAirPlayMonitor.h"
#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerCastHandover.h"
#include "app/Controllers/Player/QVPlayerNowPlaying.h"
#include "app/Controllers/Player/QVPlayerUpNextPresenter.h"
#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIImage.h"

namespace {

constexpr QVTextStyle kMessageTextStyle = QVTextStyle::Message;
constexpr QVTextStyle kClickthroughTextStyle = QVTextStyle::Caption;

}  // namespace

// Makes the three helpers with a shared pointer to this controller, puts the route button in its
// container, then sets up the cast controls. The helpers must exist before
// _registerExternalPlaybackObservers, because its handlers call airPlay_ and castHandover_.
void QVPlayerViewController::_layoutExternalPlayback() {
    const auto self = sharedAs<QVPlayerViewController>();
    castHandover_ = std::make_shared<QVPlayerCastHandover>(self);
    airPlay_ = std::make_shared<QVPlayerAirPlayMonitor>(self);
    upNext_ = std::make_shared<QVPlayerUpNextPresenter>(self);

    // The container is already 44 by 44 from loading, so the route view is made at that size.
    airplayView = MPVolumeView::make(airplayContainerView->bounds());
    airplayView->accessibilityIdentifier = "airplayView";
    airplayView->showsVolumeSlider = false;
    airplayView->setShowsRouteButton(true);
    airplayView->setRouteButtonImage(UIImage::imageNamed("btn_airplay"), UIControlStateNormal);
    airplayView->setRouteButtonImage(UIImage::imageNamed("btn_airplay_on"), UIControlStateSelected);
    airplayContainerView->addSubview(airplayView);

    // Read before anything changes the constant, so that setCastButtonOffered(true) can restore
    // the loaded width (44 in the bar's layout) after it has been set to 0.
    originalCastButtonWidth_ = castButtonWidthConstraint->constant();
    if (QVPlayerCastController::canCast()) {
        QVPlayerCastController::addCastButtonToView(*castButtonView);
        // The advert on the receiver has its "learn more" here.
        castClickthroughButton->setAttributedTitle(
            QVStyleHelper::applyTextStyle(
                kClickthroughTextStyle,
                NSLocalizedString("QVPlayer.Chromecast.ClickthroughButton.Title")),
            UIControlStateNormal);
        // The handover object held in castHandover_ takes the click-through taps and, below, the
        // cast controller's delegate calls.
        castClickthroughButton->addTarget(castHandover_,
                                          &QVPlayerCastHandover::castClickthroughAction,
                                          UIControlEventTouchUpInside);
        QVPlayerCastController::setDelegate(castHandover_);
    } else {
        castButtonView->setHidden(true);
    }
    // Hidden whichever branch ran; setClickthroughButtonHidden shows it later.
    castClickthroughButton->setHidden(true);
    upNextContainerView->setHidden(true);

    // This is the same call endAirPlay makes, so the player starts as though no AirPlay route were
    // active.
    airPlay_->airPlayDidResignActive();
    castHandover_->updateCastButtonWidth();
}

void QVPlayerViewController::_registerExternalPlaybackObservers() {
    auto& centre = NSNotificationCenter::defaultCenter();
    // Only a weak pointer is captured, so the observations kept in observations_ don't hold the
    // controller.
    const std::weak_ptr<QVPlayerViewController> weak = sharedAs<QVPlayerViewController>();
    observations_.push_back(
        centre.observe(MPVolumeViewWirelessRouteActiveDidChangeNotification, airplayView,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           self.airPlay_->activeWirelessRouteChanged();
                       })));
    observations_.push_back(
        centre.observe(kQVPlayerCastControllerDeviceListChanged, nullptr,
                       weakly(weak, [](QVPlayerViewController& self, const NSNotification&) {
                           self.castHandover_->updateCastButtonWidth();
                       })));
}

void QVPlayerViewController::setExternalPlaybackMessage(const std::optional<std::string>& message) {
    if (message) {
        externalPlaybackLabel->setAttributedText(
            QVStyleHelper::applyTextStyle(kMessageTextStyle, *message));
    } else {
        // With no message the label's text is cleared.
        externalPlaybackLabel->setAttributedText(std::nullopt);
    }
}

void QVPlayerViewController::_placeExternalPlaybackLabel() {
    auto frame = externalPlaybackLabel->frame();
    const CGFloat middle = view()->bounds().size.height / 2;
    // Over the error panel the message stands above its icon, clear of the panel's own message.
    frame.origin.y = errorState_ == QVPlayerErrorState::None
                         ? middle - 40
                         : errorIconView->frame().origin.y - 8 - frame.size.height;
    externalPlaybackLabel->setFrame(frame);
}

bool QVPlayerViewController::_externalPlaybackKeepsControls() const {
    return _airPlayIsActive() || playbackState() == QVPlayerPlaybackState::Casting;
}

// No width while nothing can be cast: the duration and the slider end where AirPlay begins.
void QVPlayerViewController::setCastButtonOffered(bool offered) {
    castButtonWidthConstraint->setConstant(offered ? originalCastButtonWidth_ : 0);
}

void QVPlayerViewController::setClickthroughButtonHidden(bool hidden) {
    // The outlet is empty until the nib has set it, and until then the call does nothing.
    if (castClickthroughButton) {
        castClickthroughButton->setHidden(hidden);
    }
}

bool QVPlayerViewController::wirelessRouteActive() const {
    // False while there is no route view yet.
    return airplayView && airplayView->wirelessRouteActive();
}

void QVPlayerViewController::endAirPlay() {
    airPlay_->airPlayDidResignActive();
}

void QVPlayerViewController::stopCasting() {
    // The handover is told first, then the cast controller stops the session belonging to
    // castOwner_.
    castHandover_->chromecastDidResignActive();
    QVPlayerCastController::stopCasting(castOwner_);
}

void QVPlayerViewController::handOverToReceiver() {
    // The local session and any buffering are ended before the session hands playback to the
    // receiver.
    playerSessionDidTerminate();
    bufferingDidEnd();
    session_->handOverToReceiver();
}

void QVPlayerViewController::takeBackFromReceiver() {
    // The ad sequence and ad count left from the receiver are cleared before the session takes
    // playback back and the player is set up again.
    currentAdSequence_.reset();
    _clearAdCount();
    session_->takeBackFromReceiver();
    initialisePlayer();
}

void QVPlayerViewController::showReceiverAd(const std::shared_ptr<PLAdSequence>& sequence,
                                            const std::shared_ptr<PLAd>& ad) {
    currentAdSequence_ = sequence;
    setCurrentState(QVPlayerContentState::Ad);
    // The old count goes before the count for this ad is set.
    _clearAdCount();
    _setAdCount(ad);
}

QVPlayerUpNextHost::Views QVPlayerViewController::upNextViews() {
    // Before the view loads the outlets are unset, so an empty set of views is returned without
    // touching view().
    if (!isViewLoaded()) {
        return {};
    }
    return {view(), upNextContainerView, videoPlaybackView, bottomContainerBar};
}

void QVPlayerViewController::viewDidLayoutSubviews() {
    QVBaseViewController::viewDidLayoutSubviews();
    // upNext_ is null until _layoutExternalPlayback has run.
    if (upNext_) {
        upNext_->layout();
    }
}

void QVPlayerViewController::viewWillDisappear(bool animated) {
    QVBaseViewController::viewWillDisappear(animated);
    // The now-playing information is cleared each time the player leaves the screen.
    QVPlayerNowPlaying::clear();
}

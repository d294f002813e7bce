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
constexpr CGFloat kButtonSide = 44;
constexpr CGFloat kMessageHeight = 48;

}  // namespace

void QVPlayerViewController::_layoutExternalPlayback() {
    const auto self = sharedAs<QVPlayerViewController>();
    castHandover_ = std::make_shared<QVPlayerCastHandover>(self);
    airPlay_ = std::make_shared<QVPlayerAirPlayMonitor>(self);
    upNext_ = std::make_shared<QVPlayerUpNextPresenter>(self);
    const auto root = view();
    const auto bounds = root->bounds();

    // The message naming the device the video plays on, over the empty video area and over the
    // error panel (above its icon, _placeExternalPlaybackLabel).
    externalPlaybackLabel = std::make_shared<UILabel>(
        CGRect{24, bounds.size.height / 2 - 40, bounds.size.width - 48, kMessageHeight});
    externalPlaybackLabel->accessibilityIdentifier = "externalPlaybackLabel";
    externalPlaybackLabel->numberOfLines = 2;
    externalPlaybackLabel->autoresizingMask = UIViewAutoresizingFlexibleWidth |
                                              UIViewAutoresizingFlexibleTopMargin |
                                              UIViewAutoresizingFlexibleBottomMargin;
    root->insertSubviewAbove(externalPlaybackLabel, errorView.get());

    // The route and cast buttons close the bar on the right.
    airplayContainerView = std::make_shared<UIView>(CGRect{0, 0, kButtonSide, kButtonSide});
    airplayContainerView->accessibilityIdentifier = "airplayContainerView";
    airplayView = MPVolumeView::make(airplayContainerView->bounds());
    airplayView->accessibilityIdentifier = "airplayView";
    airplayView->showsVolumeSlider = false;
    airplayView->setShowsRouteButton(true);
    airplayView->setRouteButtonImage(UIImage::imageNamed("btn_airplay"), UIControlStateNormal);
    airplayView->setRouteButtonImage(UIImage::imageNamed("btn_airplay_on"), UIControlStateSelected);
    airplayContainerView->addSubview(airplayView);
    castButtonView = std::make_shared<UIView>(CGRect{0, 0, kButtonSide, kButtonSide});
    castButtonView->accessibilityIdentifier = "castButtonView";
    castButtonView->setClipsToBounds(true);
    videoControlsView->addSubview(airplayContainerView);
    videoControlsView->addSubview(castButtonView);
    originalCastButtonWidth_ = castButtonView->bounds().size.width;

    // The advert on the receiver has its "learn more" here.
    castClickthroughButton = UIButton::buttonWithType(UIButtonType::Custom);
    castClickthroughButton->accessibilityIdentifier = "castClickthroughButton";
    castClickthroughButton->setAttributedTitle(
        QVStyleHelper::applyTextStyle(
            kClickthroughTextStyle,
            NSLocalizedString("QVPlayer.Chromecast.ClickthroughButton.Title")),
        UIControlStateNormal);
    castClickthroughButton->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    castClickthroughButton->setFrame({bounds.size.width - 136, 16, 120, 36});
    castClickthroughButton->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    castClickthroughButton->setHidden(true);
    root->addSubview(castClickthroughButton);
    if (QVPlayerCastController::canCast()) {
        QVPlayerCastController::addCastButtonToView(*castButtonView);
        castClickthroughButton->addTarget(castHandover_,
                                          &QVPlayerCastHandover::castClickthroughAction,
                                          UIControlEventTouchUpInside);
        QVPlayerCastController::setDelegate(castHandover_);
    } else {
        castButtonView->setHidden(true);
    }

    // Up next slides in from the right over everything but the error panel.
    upNextContainerView = std::make_shared<UIView>(bounds);
    upNextContainerView->accessibilityIdentifier = "upNextContainerView";
    upNextContainerView->setHidden(true);
    root->addSubview(upNextContainerView);

    airPlay_->airPlayDidResignActive();
    castHandover_->updateCastButtonWidth();
}

// The cast button's width is 0 while nothing can be cast; the duration and the slider end where
// the buttons that show begin. Placed again at every layout pass, as the bar's width changes.
void QVPlayerViewController::_layoutTrailingButtons() {
    const auto bar = videoControlsView->bounds();
    const CGFloat middle = (bar.size.height - kButtonSide) / 2;
    CGFloat right = bar.size.width - 8 - castButtonWidth_;
    castButtonView->setFrame({right, middle, castButtonWidth_, kButtonSide});
    right -= kButtonSide;
    airplayContainerView->setFrame({right, middle, kButtonSide, kButtonSide});
    auto duration = durationLabel->frame();
    duration.origin.x = right - duration.size.width;
    durationLabel->setFrame(duration);
    auto slider = progressSlider->frame();
    slider.size.width = std::max<CGFloat>(0, duration.origin.x - 8 - slider.origin.x);
    progressSlider->setFrame(slider);
}

void QVPlayerViewController::_registerExternalPlaybackObservers() {
    auto& centre = NSNotificationCenter::defaultCenter();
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

void QVPlayerViewController::setCastButtonOffered(bool offered) {
    castButtonWidth_ = offered ? originalCastButtonWidth_ : 0;
    _layoutTrailingButtons();
}

void QVPlayerViewController::setClickthroughButtonHidden(bool hidden) {
    if (castClickthroughButton) {
        castClickthroughButton->setHidden(hidden);
    }
}

bool QVPlayerViewController::wirelessRouteActive() const {
    return airplayView && airplayView->wirelessRouteActive();
}

void QVPlayerViewController::endAirPlay() {
    airPlay_->airPlayDidResignActive();
}

void QVPlayerViewController::stopCasting() {
    castHandover_->chromecastDidResignActive();
    QVPlayerCastController::stopCasting(castOwner_);
}

void QVPlayerViewController::handOverToReceiver() {
    playerSessionDidTerminate();
    bufferingDidEnd();
    session_->handOverToReceiver();
}

void QVPlayerViewController::takeBackFromReceiver() {
    currentAdSequence_.reset();
    _clearAdCount();
    session_->takeBackFromReceiver();
    initialisePlayer();
}

void QVPlayerViewController::showReceiverAd(const std::shared_ptr<PLAdSequence>& sequence,
                                            const std::shared_ptr<PLAd>& ad) {
    currentAdSequence_ = sequence;
    setCurrentState(QVPlayerContentState::Ad);
    _clearAdCount();
    _setAdCount(ad);
}

QVPlayerUpNextHost::Views QVPlayerViewController::upNextViews() {
    if (!isViewLoaded()) {
        return {};
    }
    return {view(), upNextContainerView, videoPlaybackView, bottomContainerBar};
}

void QVPlayerViewController::viewDidLayoutSubviews() {
    QVBaseViewController::viewDidLayoutSubviews();
    if (castButtonView) {
        _layoutTrailingButtons();
    }
    if (upNext_) {
        upNext_->layout();
    }
}

void QVPlayerViewController::viewWillDisappear(bool animated) {
    QVBaseViewController::viewWillDisappear(animated);
    QVPlayerNowPlaying::clear();
}

/*
 * Builds the player's view tree in code as its nib. Each helper makes views through the loading
 * object and gives each one an accessibility identifier matching its outlet's name.
 * QVPlayerViewControllerNib stacks the views back to front on a root the size of the main screen.
 * If the loading owner is a QVPlayerViewController, it then sets every outlet and attaches two tap
 * recognisers. The bar's row is laid out with visual-format constraints, and the three constraints
 * the controller changes later (indent, close width, cast width) are handed over as outlets. The
 * error panel is built but not added to the root; it is returned second.
 */
#include "app/Controllers/Player/QVPlayerViewControllerNib.h"

#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Player/QVPlayerOverlayView.h"
#include "app/Views/Player/QVPlayerVideoView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPassthroughView.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// The side of every square button and the height of every view in the bar's rows.
constexpr CGFloat kButtonSide = 44;
// Room for the two lines of the external-playback message.
constexpr CGFloat kMessageHeight = 48;
constexpr UIViewAutoresizing kFills =
    UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
// With all four margins flexible, a view of fixed size stays centred as its parent resizes.
constexpr UIViewAutoresizing kCentred =
    UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;
// A wide line across the middle of the screen.
constexpr UIViewAutoresizing kMiddleLine = UIViewAutoresizingFlexibleWidth |
                                           UIViewAutoresizingFlexibleTopMargin |
                                           UIViewAutoresizingFlexibleBottomMargin;

// The skip buttons name their 30 seconds: the bundle has no picture for them.
std::shared_ptr<UIButton> makeSkipButton(UINibLoading& loading, const char* identifier,
                                         const char* title) {
    auto button = QVNibNamed<UIButton>(loading, identifier);
    button->setTitle(title, UIControlStateNormal);
    // White titles stand in for the image the other buttons get.
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    return button;
}

// A view of the row that keeps the row's height, centred on it.
void centreInRow(UIView& row, const std::shared_ptr<UIView>& view) {
    view->addConstraint(QVNibSize(view, NSLayoutAttribute::Height, kButtonSide));
    QVNibPin(row, view, NSLayoutAttribute::CenterY);
}

// The bar's views and the three constraints passed on as outlets.
struct Bar {
    std::shared_ptr<UIView> bar, controls;
    std::shared_ptr<UIButton> close, rewind, playPause, fastForward;
    std::shared_ptr<UILabel> elapsed, duration, adCount;
    std::shared_ptr<QVPlayerScrubber> slider;
    std::shared_ptr<UIView> airplay, cast;
    std::shared_ptr<NSLayoutConstraint> leading, closeWidth, castWidth;
};

// The close button sits on the bar itself, so that suspending the controls leaves a way out; the
// controls follow it in one row. Loading sets the indent and the close button's width from the
// style table; the cast button's width falls to 0 while nothing can be cast.
Bar makeBar(UINibLoading& loading, const CGRect& bounds) {
    Bar made;
    // The bar sits on the bottom edge: on an iPad 768 high it starts at y 768 - 63 = 705. The
    // flexible top margin keeps it there when the height changes.
    const CGFloat height = isPad() ? 63 : 56;
    made.bar =
        loading.make<UIView>(CGRect{0, bounds.size.height - height, bounds.size.width, height});
    made.bar->accessibilityIdentifier = "bottomContainerBar";
    made.bar->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    made.controls = QVNibNamed<UIView>(loading, "videoControlsView");
    made.close = QVNibImageButton(loading, "exitFullscreenButton", "ic_close");
    // The close button comes first and the controls run from it to the bar's trailing edge,
    // filling its height.
    QVNibLayout(*made.bar, {{"controls", made.controls}, {"close", made.close}}, {},
                {"H:[close][controls]|", "V:|[controls]|"});
    // Kept so that the owner can change the indent, which starts at 0.
    made.leading = QVNibConstraint(*made.bar, "H:|-(0)-[close]", {{"close", made.close}});
    // Kept so that the owner can change the close button's width from 44.
    made.closeWidth = QVNibConstraint(*made.bar, "H:[close(44)]", {{"close", made.close}});
    centreInRow(*made.bar, made.close);

    made.rewind = makeSkipButton(loading, "rewindButton", "-30");
    made.playPause = QVNibImageButton(loading, "playPauseButton", "btn_play");
    made.fastForward = makeSkipButton(loading, "fastForwardButton", "+30");
    made.elapsed = QVNibNamed<UILabel>(loading, "elapsedTimeLabel");
    made.slider = QVNibNamed<QVPlayerScrubber>(loading, "progressSlider");
    made.duration = QVNibNamed<UILabel>(loading, "durationLabel");
    made.adCount = QVNibNamed<UILabel>(loading, "adCountLabel");
    // Sized from the start: the route and cast buttons are made to their containers' bounds.
    made.airplay = loading.make<UIView>(CGRect{0, 0, kButtonSide, kButtonSide});
    made.airplay->accessibilityIdentifier = "airplayContainerView";
    made.cast = loading.make<UIView>(CGRect{0, 0, kButtonSide, kButtonSide});
    made.cast->accessibilityIdentifier = "castButtonView";
    // Clipping hides the cast button while its width is 0.
    made.cast->setClipsToBounds(true);
    const QVNibViews row = {
        {"rewind", made.rewind},   {"playPause", made.playPause}, {"fastForward", made.fastForward},
        {"elapsed", made.elapsed}, {"slider", made.slider},       {"duration", made.duration},
        {"adCount", made.adCount}, {"airplay", made.airplay},     {"cast", made.cast}};
    // Only the slider has no width, so it takes what is left. In a row 980 wide, the fixed widths
    // and gaps come to 380 (3 × 44, 2 × 64, 44 for AirPlay, 44 for cast and four gaps of 8),
    // leaving 600 for the slider. With the cast width at 0 it gets 644. The cast button's width
    // comes from castWidth below.
    QVNibLayout(
        *made.controls, row, {{"side", kButtonSide}, {"time", 64}, {"gap", 8}},
        {"H:|[rewind(side)][playPause(side)][fastForward(side)]-(gap)-[elapsed(time)]-(gap)-"
         "[slider]-(gap)-[duration(time)][airplay(side)][cast]-(gap)-|",
         "H:[adCount]-(gap)-|"});
    // The ad count starts where the elapsed time does and runs to 8 from the edge, so it lies over
    // the time, slider and buttons in the same row.
    QVNibConstraint(*made.controls, made.adCount, NSLayoutAttribute::Leading, made.elapsed,
                    NSLayoutAttribute::Leading, 0);
    made.castWidth = QVNibConstraint(*made.controls, "H:[cast(44)]", {{"cast", made.cast}});
    // Every view in the row is 44 high and centred on the row.
    for (const auto& [name, view] : row) {
        centreInRow(*made.controls, view);
    }
    return made;
}

// Over the video, under the controls' bar: touches near its top and bottom edges pass to what is
// beneath. Not in the view: loading puts it in place.
std::shared_ptr<QVPlayerOverlayView> makeErrorPanel(UINibLoading& loading, const CGRect& bounds,
                                                    std::shared_ptr<UILabel>& message,
                                                    std::shared_ptr<UIImageView>& icon) {
    auto panel = loading.make<QVPlayerOverlayView>(bounds);
    panel->accessibilityIdentifier = "errorView";
    panel->autoresizingMask = kFills;
    panel->setBackgroundColor(QVStyleHelper::playerErrorPanelColor());
    message = QVNibWrappingLabel(loading, "errorMessageLabel");
    // The message is 80 high, centred on the middle and inset 24 at each side; kMiddleLine keeps
    // it on the middle as the panel resizes.
    message->setFrame({24, bounds.size.height / 2 - 40, bounds.size.width - 48, 80});
    message->autoresizingMask = kMiddleLine;
    message->setTextAlignment(NSTextAlignment::Center);
    // Labels take no touches unless enabled, and errorMessageAction's tap recogniser is attached
    // to this label.
    message->userInteractionEnabled = true;
    panel->addSubview(message);
    // A 44-point square, centred across, with its top 72 above the middle.
    icon = loading.make<UIImageView>(
        CGRect{bounds.size.width / 2 - 22, bounds.size.height / 2 - 72, 44, 44});
    icon->accessibilityIdentifier = "errorIconView";
    icon->contentMode = UIViewContentMode::ScaleAspectFit;
    icon->autoresizingMask = kCentred;
    panel->addSubview(icon);
    return panel;
}

}  // namespace

// Back to front: the video, the ad plugin's view, the band under the status bar, the buffering
// spinner, the message naming where the video plays, the controls' bar, the click-through for
// an advert on the receiver and up next, which slides in from the right.
std::vector<std::shared_ptr<NSObject>> QVPlayerViewControllerNib(UINibLoading& loading) {
    // Sized to the main screen when loading runs; after that the autoresizing masks follow the
    // real size.
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    auto root = loading.make<UIView>(bounds);
    root->setBackgroundColor(UIColor::blackColor());

    auto video = loading.make<QVPlayerVideoView>(bounds);
    video->accessibilityIdentifier = "videoPlaybackView";
    video->autoresizingMask = kFills;

    // Only what the ad plugin draws takes touches, the rest reaches the video.
    auto adOverlay = loading.make<UIPassthroughView>(bounds);
    adOverlay->accessibilityIdentifier = "adControlsOverlayView";
    adOverlay->autoresizingMask = kFills;

    // Keeps the status bar legible over an advert.
    auto statusBand = loading.make<UIView>(
        CGRect{0, 0, bounds.size.width, QVPlayerViewController::kStatusBarHeight});
    statusBand->accessibilityIdentifier = "adPlaybackStatusBarUnderlayView";
    statusBand->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    statusBand->userInteractionEnabled = false;

    // An 80-point square kept in the middle of the screen; it and its spinner start hidden.
    auto buffering = loading.make<UIView>(CGRect{0, 0, 80, 80});
    buffering->accessibilityIdentifier = "bufferingView";
    buffering->userInteractionEnabled = false;
    buffering->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    buffering->autoresizingMask = kCentred;
    buffering->setHidden(true);
    // The spinner fills the buffering view.
    auto spinner = QVBaseView::makeInNib<QVLoadingAnimationView>(loading, buffering->bounds());
    spinner->accessibilityIdentifier = "loadingAnimationView";
    spinner->setHidden(true);
    buffering->addSubview(spinner);

    // The message band starts 40 above the middle, as the error message does;
    // _placeExternalPlaybackLabel moves it later.
    auto message = loading.make<UILabel>(
        CGRect{24, bounds.size.height / 2 - 40, bounds.size.width - 48, kMessageHeight});
    message->accessibilityIdentifier = "externalPlaybackLabel";
    message->numberOfLines = 2;
    message->autoresizingMask = kMiddleLine;

    const Bar bar = makeBar(loading, bounds);

    // 120 by 36, with its right edge 16 in from the screen's right (x = width - 136) and 16 down.
    // The flexible left margin keeps it on the right.
    auto clickthrough = loading.make<UIButton>(CGRect{bounds.size.width - 136, 16, 120, 36});
    clickthrough->accessibilityIdentifier = "castClickthroughButton";
    clickthrough->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    clickthrough->autoresizingMask = UIViewAutoresizingFlexibleLeftMargin;
    clickthrough->setHidden(true);

    // Up next covers the whole screen; its content is added later.
    auto upNext = loading.make<UIView>(bounds);
    upNext->accessibilityIdentifier = "upNextContainerView";

    // Each view added goes above the ones before it, so this list is the back-to-front order.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{
             video, adOverlay, statusBand, buffering, message, bar.bar, clickthrough, upNext}) {
        root->addSubview(view);
    }

    std::shared_ptr<UILabel> errorMessage;
    std::shared_ptr<UIImageView> errorIcon;
    // Not added to root: it is returned alongside it.
    auto errorPanel = makeErrorPanel(loading, bounds, errorMessage, errorIcon);

    // Without a QVPlayerViewController as owner the views are still built, but no outlets or taps
    // are wired.
    if (const auto owner = loading.owner<QVPlayerViewController>()) {
        owner->videoPlaybackView = video;
        owner->adControlsOverlayView = adOverlay;
        owner->adPlaybackStatusBarUnderlayView = statusBand;
        owner->bufferingView = buffering;
        owner->loadingAnimationView = spinner;
        owner->externalPlaybackLabel = message;
        owner->bottomContainerBar = bar.bar;
        owner->videoControlsView = bar.controls;
        owner->exitFullscreenButton = bar.close;
        owner->rewindButton = bar.rewind;
        owner->playPauseButton = bar.playPause;
        owner->fastForwardButton = bar.fastForward;
        owner->elapsedTimeLabel = bar.elapsed;
        owner->progressSlider = bar.slider;
        owner->durationLabel = bar.duration;
        owner->adCountLabel = bar.adCount;
        owner->airplayContainerView = bar.airplay;
        owner->castButtonView = bar.cast;
        owner->bottomBarLeadingConstraint = bar.leading;
        owner->closeButtonWidthConstraint = bar.closeWidth;
        owner->castButtonWidthConstraint = bar.castWidth;
        owner->castClickthroughButton = clickthrough;
        owner->upNextContainerView = upNext;
        owner->errorView = errorPanel;
        owner->errorMessageLabel = errorMessage;
        owner->errorIconView = errorIcon;
        // A tap on the video reaches playerTappedAction.
        video->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            owner, &QVPlayerViewController::playerTappedAction));
        errorMessage->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            owner, &QVPlayerViewController::errorMessageAction));
    }
    // The root view first, then the error panel.
    return {root, errorPanel};
}

/*
 * Builds the full-screen player's view and runs its controls. loadView creates the error label and
 * the Done and play/pause buttons in a pass-through overlay, and an AVPlayerView that lays them
 * over the shared player layer; it then starts key-value observations of the player's rate and the
 * current item's status. Each observation lands in _playbackDidChange, which sets the button's
 * glyph, shows the error and decides whether the controls may fade. Showing and hiding go through
 * _setControlsShown, and _scheduleControlsFade keeps at most one pending fade in controlsFade_;
 * controlsShown_ is the state they share. Observation starts only once the view is loaded, so a
 * player set earlier is just stored until then.
 */
#include "platform/media/AVPlayerViewController.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIPassthroughView.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// Side of the button's square frame, and so the disc's diameter, since drawRect sizes everything
// from the smaller side of the bounds.
constexpr CGFloat kPlayPauseSide = 64;
// Gap between the button's bottom edge and the bottom of the view.
constexpr CGFloat kPlayPauseBottomMargin = 20;

// The play/pause control: a triangle while paused, two bars while playing (selected), on a dark
// disc that keeps it legible over a bright picture.
class AVPlayPauseButton : public UIButton {
  public:
    using UIButton::UIButton;

    // The base button draws first, then the disc and glyph over it, all sized from the smaller
    // side of the bounds, so a non-square frame still gets a round disc centred in it.
    void drawRect(const CGRect& rect, CGContext& context) override {
        UIButton::drawRect(rect, context);
        const CGFloat side = std::min(bounds().size.width, bounds().size.height);
        // Before the first layout the bounds can be empty; nothing beyond the base button is drawn
        // then.
        if (side <= 0) {
            return;
        }
        const CGPoint centre{bounds().size.width / 2, bounds().size.height / 2};
        context.fillPath(
            CGPath::ellipseInRect({{centre.x - side / 2, centre.y - side / 2}, {side, side}}),
            *UIColor::colorWithWhite(0, 0.5), CGPathFillRule::Winding);
        const auto& white = *UIColor::whiteColor();
        // With the 64-wide frame the glyph box is about 23 across, and each pause bar is about 7.4
        // wide.
        const CGFloat glyph = side * 0.36;
        if (isSelected()) {
            const CGFloat bar = glyph * 0.32;
            // One bar sits at the glyph box's left edge and the other ends at its right edge,
            // leaving a gap between them.
            for (const CGFloat left : {centre.x - glyph / 2, centre.x + glyph / 2 - bar}) {
                context.fillRect({{left, centre.y - glyph / 2}, {bar, glyph}}, white);
            }
            return;
        }
        // Nudged right so that the triangle's weight sits in the middle of the disc.
        const CGFloat left = centre.x - glyph * 0.35;
        CGPath triangle;
        // The points are top-left, then the tip at mid-height, then bottom-left; with a glyph of
        // about 23 the tip lies about 12.7 right of centre and the flat side about 8 left of it.
        triangle.moveToPoint({left, centre.y - glyph / 2});
        triangle.addLineToPoint({left + glyph * 0.9, centre.y});
        triangle.addLineToPoint({left, centre.y + glyph / 2});
        triangle.closeSubpath();
        context.fillPath(triangle, white, CGPathFillRule::Winding);
    }
};

// The player's view: its video layer fills it, the controls sit over it.
class AVPlayerView : public UIView {
  public:
    // Holds the pieces only to place them; loadView adds them to the view and the layer tree.
    AVPlayerView(std::shared_ptr<AVPlayerLayer> video, std::shared_ptr<UILabel> error,
                 std::shared_ptr<UIView> controls, std::shared_ptr<UIButton> done,
                 std::shared_ptr<UIButton> playPause)
        : video_(std::move(video)),
          error_(std::move(error)),
          controls_(std::move(controls)),
          done_(std::move(done)),
          playPause_(std::move(playPause)) {}

    // The video and the overlay both fill the bounds, so the overlay's buttons are placed in the
    // view's own coordinates. For a 375×667 view the play/pause button lands at x 155.5, y 583.
    void layoutSubviews() override {
        UIView::layoutSubviews();
        const auto area = bounds();
        video_->setFrame(area);
        // Centred vertically, 60 tall, inset 24 on each side, so two lines of text fit.
        error_->setFrame({{24, area.size.height / 2 - 30}, {area.size.width - 48, 60}});
        controls_->setFrame(area);
        done_->setFrame({{16, 24}, {72, 36}});
        // At the foot of the picture, clear of what the video shows in its middle.
        playPause_->setFrame({{(area.size.width - kPlayPauseSide) / 2,
                               area.size.height - kPlayPauseSide - kPlayPauseBottomMargin},
                              {kPlayPauseSide, kPlayPauseSide}});
    }

  private:
    // The same objects the controller keeps in its own members.
    std::shared_ptr<AVPlayerLayer> video_;
    std::shared_ptr<UILabel> error_;
    std::shared_ptr<UIView> controls_;
    std::shared_ptr<UIButton> done_;
    std::shared_ptr<UIButton> playPause_;
};

}  // namespace

AVPlayerViewController::AVPlayerViewController() = default;
AVPlayerViewController::~AVPlayerViewController() = default;

// The layer gets the same player so that it draws it; null clears both and ends the observations.
void AVPlayerViewController::setPlayer(std::shared_ptr<AVPlayer> player) {
    player_ = std::move(player);
    playerLayer_->player = player_;
    _observePlayer();
}

// Old observations end first, so a replaced player's callbacks stop. None start before the view
// loads, because the callbacks touch errorLabel_ and playPauseButton_, which loadView creates and
// which then calls this again.
void AVPlayerViewController::_observePlayer() {
    itemStatus_.invalidate();
    playerRate_.invalidate();
    if (!player_ || !isViewLoaded()) {
        return;
    }
    // Member observations: they end with the controller.
    const unsigned options = NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew;
    playerRate_ = player_->addObserver("rate", options,
                                       [this](const NSKeyValueChange&) { _playbackDidChange(); });
    // Only the item current at this moment is watched; a player without an item gets no status
    // observation.
    if (const auto item = player_->currentItem()) {
        // The label is shown for the Failed status only and hidden for every other status.
        itemStatus_ = item->addObserver("status", options, [this](const NSKeyValueChange& change) {
            errorLabel_->setHidden(change.longValue() !=
                                   static_cast<long>(AVPlayerItemStatus::Failed));
            _playbackDidChange();
        });
    }
}

void AVPlayerViewController::loadView() {
    errorLabel_ = std::make_shared<UILabel>();
    errorLabel_->accessibilityIdentifier = "playerErrorLabel";
    errorLabel_->setText("This video cannot be played.");
    errorLabel_->setTextColor(UIColor::whiteColor());
    errorLabel_->setFont(UIFont::systemFontOfSize(17));
    errorLabel_->setTextAlignment(NSTextAlignment::Center);
    errorLabel_->numberOfLines = 2;
    errorLabel_->setHidden(true);
    // Targets and the tap recognizer take the controller as a shared pointer.
    const auto self = sharedAs<AVPlayerViewController>();
    doneButton_ = std::make_shared<UIButton>();
    doneButton_->accessibilityIdentifier = "doneButton";
    doneButton_->setTitle("Done", UIControlStateNormal);
    doneButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    doneButton_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    doneButton_->layer()->cornerRadius = 8;
    doneButton_->addTarget(self, &AVPlayerViewController::_done, UIControlEventTouchUpInside);
    playPauseButton_ = std::make_shared<AVPlayPauseButton>();
    playPauseButton_->accessibilityIdentifier = "playPauseButton";
    playPauseButton_->addTarget(self, &AVPlayerViewController::_playPause,
                                UIControlEventTouchUpInside);
    // Taps on the controls themselves only; the rest of the screen reaches the video.
    controls_ = std::make_shared<UIPassthroughView>();
    controls_->accessibilityIdentifier = "playbackControlsView";
    controls_->addSubview(doneButton_);
    controls_->addSubview(playPauseButton_);
    // Starts transparent; viewDidAppear fades the controls in.
    controls_->setAlpha(0);
    auto view = std::make_shared<AVPlayerView>(playerLayer_, errorLabel_, controls_, doneButton_,
                                               playPauseButton_);
    view->setBackgroundColor(UIColor::blackColor());
    // The layer goes in before the label and the overlay are added, so both draw over the video.
    view->layer()->addSublayer(playerLayer_);
    view->addSubview(errorLabel_);
    view->addSubview(controls_);
    // The recognizer covers the whole view; taps that miss the buttons pass through the overlay
    // and reach it.
    view->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(self, &AVPlayerViewController::_videoTapped));
    setView(view);
    // The label and button now exist, so a player set before loading starts being observed here.
    _observePlayer();
}

void AVPlayerViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Shown first, then the fade is armed; the fade is armed only if the video plays.
    _setControlsShown(true);
    _scheduleControlsFade();
}

void AVPlayerViewController::_done() {
    dismissViewControllerAnimated(true, nullptr);
}

// A non-zero rate counts as playing; without a player, nothing plays.
bool AVPlayerViewController::_isPlaying() const {
    return player_ && player_->rate() != 0;
}

void AVPlayerViewController::_playPause() {
    if (!player_) {
        return;
    }
    if (_isPlaying()) {
        player_->pause();
    } else {
        player_->play();
    }
}

// A tap on hidden controls shows them and restarts the countdown; a tap on shown controls hides
// them, which also cancels a pending fade.
void AVPlayerViewController::_videoTapped() {
    const bool show = !controlsShown_;
    _setControlsShown(show);
    if (show) {
        _scheduleControlsFade();
    }
}

// Playing, paused or failed: the button's glyph follows, and so does whether the controls may
// fade (a paused or failed player keeps them, and nothing is left to play after a failure).
void AVPlayerViewController::_playbackDidChange() {
    playPauseButton_->setSelected(_isPlaying());
    // Play/pause is hidden while the error shows, since there is nothing left to play.
    playPauseButton_->setHidden(isShowingError());
    if (isShowingError()) {
        // Forced visible so that Done stays reachable after a failure.
        _setControlsShown(true);
    }
    if (controlsShown_) {
        // Runs on every change while shown; for a pause or failure the call only cancels, so the
        // controls stay.
        _scheduleControlsFade();
    }
}

void AVPlayerViewController::_scheduleControlsFade() {
    // Cancelled first so that at most one fade is pending; each call restarts the full delay.
    controlsFade_.cancel();
    if (!_isPlaying() || isShowingError()) {
        return;
    }
    controlsFade_ = RunLoop::main().performAfterDelay(
        kControlsFadeDelay,
        weakly(sharedAs<AVPlayerViewController>(),
               [](AVPlayerViewController& self) { self._setControlsShown(false); }),
        "AVPlayerViewController.controlsFade");
}

void AVPlayerViewController::_setControlsShown(bool shown) {
    // With showsPlaybackControls off, every request becomes a hide.
    shown = shown && showsPlaybackControls;
    if (!shown) {
        // Hiding drops any pending fade, so it cannot fire later.
        controlsFade_.cancel();
    }
    // Set before the animation, so areControlsShown reports the target state while the fade runs.
    controlsShown_ = shown;
    // The block captures its own reference to the overlay, not the controller.
    const auto controls = controls_;
    UIView::animate(kControlsFadeDuration,
                    [controls, shown] { controls->setAlpha(shown ? 1 : 0); });
}

/*
 * Asks for recommendations while no up-next controller exists, and builds one in the host's
 * container from the first answer that has a next or recommended video. At the credits cue point
 * the container slides in from the right while the video and controls bar shrink into the top
 * left; leaving the cue point puts them back at once. layout places every view again from its
 * bounds and the current visibility, so it can run on any layout pass. Choosing a video reports
 * the watch position and posts the request for the host to act on.
 */
#include "app/Controllers/Player/QVPlayerUpNextPresenter.h"

#include <cmath>

#include <fmt/format.h>

#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Weakly.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

constexpr CGFloat kVideoInset = 20;

}  // namespace

double QVPlayerUpNextPresenter::upNextScale() {
    // The panel's share of the player's width: 45% on a pad, 55% elsewhere.
    return isPad() ? 0.45 : 0.55;
}

double QVPlayerUpNextPresenter::videoScale() {
    // The shrunken video's scale leaves a 5% gap beside the panel: 1 − 0.55 − 0.05 = 0.40 on a
    // phone, 0.50 on a pad.
    return 1 - upNextScale() - 0.05;
}

void QVPlayerUpNextPresenter::requestVideoRecommendations() {
    const auto player = player_.lock();
    // Nothing to ask for without a host, with a controller already built, or for a video with no
    // identifier.
    if (!player || upNextController_ || !player->video()->videoId) {
        return;
    }
    // A failure leaves the player without up next: the end of the video closes it.
    QVContentDataManager::getRecommendationsForVideoWithId(*player->video()->videoId, false)
        .then(weakly(weak_from_this(), [](QVPlayerUpNextPresenter& self,
                                          const std::shared_ptr<QVVideoRecommendations>& found) {
            const auto player = self.player_.lock();
            // The answer comes later, so the host and the controller are checked again: a second
            // answer arriving after the first built the controller is dropped, as is one with
            // nothing to offer.
            if (!player || self.upNextController_ || !found ||
                (!found->nextVideo && found->recommendedVideos.empty())) {
                return;
            }
            QVVideoPlayerUpNextConfiguration configuration;
            configuration.containerView = player->upNextViews().container;
            configuration.currentVideo = player->video();
            configuration.nextVideo = found->nextVideo;
            configuration.recommendedVideos = found->recommendedVideos;
            // The controller's callbacks come back to this presenter, held weakly.
            configuration.delegate = self.weak_from_this();
            self.upNextController_ = QVVideoPlayerUpNextController::make(std::move(configuration));
            // The new controller's view takes its frame and the current visibility at once,
            // without waiting for the host's next layout pass.
            self.layout();
        }));
}

void QVPlayerUpNextPresenter::layout() {
    const auto player = player_.lock();
    const auto views = player ? player->upNextViews() : QVPlayerUpNextHost::Views{};
    // Before the host's views exist there is nothing to place; the next layout pass does it.
    if (!views.container) {
        return;
    }
    const auto bounds = views.root->bounds();
    const CGFloat width = bounds.size.width * upNextScale();
    // The container's untransformed frame hugs the right edge; hidden, it waits past it.
    auto& container = *views.container;
    // The transform goes back to identity first, as a frame set under a translation would not be
    // the untransformed frame; setUpNextVisible below restores the translation.
    container.setTransform(CGAffineTransformIdentity);
    // On an 800-point-wide phone the panel is 440 wide, at x = 360.
    container.setFrame({bounds.size.width - width, 0, width, bounds.size.height});
    if (upNextController_) {
        upNextController_->view()->setFrame(container.bounds());
        upNextController_->view()->layoutIfNeeded();
    }
    // Not animated, so a rotation or resize lands the views in place at once.
    setUpNextVisible(isNextUpVisible_, false);
}

void QVPlayerUpNextPresenter::setUpNextVisible(bool visible, bool animated) {
    const auto player = player_.lock();
    const auto views = player ? player->upNextViews() : QVPlayerUpNextHost::Views{};
    if (!views.container) {
        return;
    }
    const auto container = views.container;
    // Shown before the move, so a slide-in is visible; the completion hides it again if it ends up
    // off screen.
    container->setHidden(false);
    isNextUpVisible_ = visible;
    const CGFloat width = container->bounds().size.width;
    const CGFloat screenHeight = views.root->bounds().size.height;
    const auto videoView = views.video;
    const auto controlsBar = views.controlsBar;
    const auto apply = [container, visible, width, screenHeight, videoView, controlsBar] {
        // Hidden, the panel moves right by its own width, which takes it just past the right edge
        // it hugs.
        container->setTransform(visible ? CGAffineTransformIdentity
                                        : CGAffineTransformMakeTranslation(width, 0));
        _applyTransformForView(*videoView, visible, screenHeight);
        _applyTransformForView(*controlsBar, visible, screenHeight);
    };
    const auto finished =
        weakly(weak_from_this(), [container](QVPlayerUpNextPresenter& self, bool) {
            // Checks the flag as it stands at completion, so a show that came after a hide began
            // keeps the container visible.
            if (!self.isNextUpVisible_) {
                container->setHidden(true);
            }
        });
    // Showing slides and shrinks over 0.3 s; hiding (a seek back, a new start) is at once.
    if (visible && animated) {
        UIView::animate(kAnimationDuration, apply, finished);
    } else {
        apply();
        // Without animation the completion runs at once, in the same call.
        finished(true);
    }
}

// The video shrinks into the top left with the controls bar under it. Positions come from the
// views' bounds, never their transformed frames, so a repeated pass lands in the same place.
void QVPlayerUpNextPresenter::_applyTransformForView(UIView& view, bool showing,
                                                     CGFloat screenHeight) {
    const double scale = videoScale();
    // Where the view sits untransformed: the video fills the screen, the bar hugs its bottom.
    const CGFloat restingTop = screenHeight - view.bounds().size.height;
    // Screen 400 high at scale 0.40: 200 − 80 − 20 = 100, so the shrunken video's top sits 100
    // points down.
    const CGFloat videoTop = screenHeight / 2 - screenHeight * scale / 2 - kVideoInset;
    // With the anchor at the top-left corner, the scale shrinks towards that corner and the center
    // set below is where that corner goes.
    view.layer()->anchorPoint = {0, 0};
    view.setTransform(showing ? CGAffineTransformMakeScale(scale, scale)
                              : CGAffineTransformIdentity);
    // Continuing at 400 high and scale 0.40, the video (400 high) goes to (20, 100) and spans
    // 100–260; a 50-high bar rests at 350 and goes to 100 + 350 × 0.4 = 240, spanning 240–260,
    // right under the video.
    view.setCenter(showing ? CGPoint{kVideoInset, videoTop + restingTop * scale}
                           : CGPoint{0, restingTop});
}

void QVPlayerUpNextPresenter::upNextControllerDidSelectVideoWithRequest(
    QVVideoPlayerUpNextController&, const std::shared_ptr<QVVideoRequest>& request) {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    // The request carries the show being left.
    request->lastShowId = player->video()->showId;
    // The host replaces this player without a report: the video being left keeps its progress.
    player->recordPlaystate();
    NSNotificationCenter::defaultCenter().postNotificationName(
        kQVPlayerRequestedNewVideoNotification, request);
}

void QVPlayerUpNextPresenter::upNextControllerDidAdvanceToCreditsCuePoint(
    QVVideoPlayerUpNextController& controller) {
    const auto player = player_.lock();
    if (!player) {
        return;
    }
    // The next-up analytics go once per presenter, however often the credits are reached again.
    if (!hasShownUpNextDisplay_) {
        hasShownUpNextDisplay_ = true;
        const auto& next = controller.upNextConfiguration().nextVideo;
        const bool sameShow = next && next->showId == player->video()->showId;
        // Seconds left, rounded up: 1200 − 1157.4 = 42.6 gives 43.
        const double left = std::ceil(player->videoDuration() - player->videoElapsedTime());
        QVAnalyticsHelper::sendAction(
            QVAnalyticsAction::NextUpShown,
            {{"coming-up-next-show-shown",
              sameShow ? "same as current show" : "different to current show"},
             {"coming-up-next-countdown-time", std::stod(fmt::format("{:.1f}", left))}});
    }
    // Every arrival at the credits shows the panel again, animated.
    setUpNextVisible(true);
}

void QVPlayerUpNextPresenter::upNextControllerDidLeaveCreditsCuePoint(
    QVVideoPlayerUpNextController&) {
    // Leaving the credits (a seek back) hides it at once.
    setUpNextVisible(false);
}

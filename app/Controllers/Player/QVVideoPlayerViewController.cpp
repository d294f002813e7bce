/*
 * Hosts one embedded QVPlayerViewController at a time for the current request. viewDidLoad
 * subscribes to new-video requests and embeds the first player. Each request swaps in a new player
 * built from the request and the stored resume position, reports the play, and times how long the
 * player takes to become ready. Status bar choices defer to the embedded player whenever there is
 * one. The closed block runs for the current video on playerDidExit, which also runs before every
 * requested swap.
 */
#include "app/Controllers/Player/QVVideoPlayerViewController.h"

#include <cmath>

#include "app/Controllers/Player/QVPlayerViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Weakly.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

QVVideoPlayerViewController::QVVideoPlayerViewController(std::shared_ptr<QVVideoObject> video,
                                                         ClosedBlock closedBlock)
    : request_(std::make_shared<QVVideoRequest>()), playerClosedBlock_(std::move(closedBlock)) {
    request_->video = std::move(video);
}

UIInterfaceOrientationMask QVVideoPlayerViewController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMaskLandscape;
}

bool QVVideoPlayerViewController::prefersStatusBarHidden() const {
    return playerController_ && playerController_->prefersStatusBarHidden();
}

UIStatusBarAnimation QVVideoPlayerViewController::preferredStatusBarUpdateAnimation() const {
    return playerController_ ? playerController_->preferredStatusBarUpdateAnimation()
                             : QVBaseViewController::preferredStatusBarUpdateAnimation();
}

std::optional<double> QVVideoPlayerViewController::resumePositionForVideo(
    const QVVideoObject& video) {
    // A video without an id cannot have a stored record, so it gets no position.
    if (!video.videoId) {
        return std::nullopt;
    }
    const auto record = QVContentDataManager::currentProgressForVideoWithId(*video.videoId);
    return record ? record->currentPosition : std::nullopt;
}

void QVVideoPlayerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    // The observation reaches the controller only through this weak pointer, so it does not keep
    // the controller alive.
    const std::weak_ptr<QVVideoPlayerViewController> weak = sharedAs<QVVideoPlayerViewController>();
    observations_.push_back(NSNotificationCenter::defaultCenter().observe(
        kQVPlayerRequestedNewVideoNotification, nullptr,
        weakly(weak, [](QVVideoPlayerViewController& self, const NSNotification& notification) {
            self._requestedNewVideo(notification);
        })));
    _setUpForRequest();
}

void QVVideoPlayerViewController::_setUpForRequest() {
    const std::weak_ptr<QVVideoPlayerViewController> weak = sharedAs<QVVideoPlayerViewController>();
    // A ready observation is set up anew for each request, because _playerBecameReady cancels it
    // after the first ready.
    readyObservation_ = NSNotificationCenter::defaultCenter().observe(
        kQVPlayerBecameReadyNotification, nullptr,
        weakly(weak, [](QVVideoPlayerViewController& self, const NSNotification&) {
            self._playerBecameReady();
        }));
    const auto resumeTime = resumePositionForVideo(*request_->video);
    // The old player goes (its release tears it down without a report) before the new one.
    if (const auto old = std::exchange(playerController_, nullptr)) {
        old->willMoveToParentViewController(nullptr);
        old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    // The request is passed as a shared pointer, so the player and this controller refer to the
    // same object; resumeTime may be empty.
    playerController_ = std::make_shared<QVPlayerViewController>(request_, resumeTime);
    addChildViewController(playerController_);
    const auto& playerView = playerController_->view();
    playerView->setFrame(view()->bounds());
    playerView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    view()->addSubview(playerView);
    playerController_->didMoveToParentViewController(this);
    // Taken after embedding, so the reported startup time covers only the wait from this point to
    // the first ready.
    startupTime_ = Clock::current().now();
    _reportPlay(resumeTime);
}

void QVVideoPlayerViewController::_reportPlay(std::optional<double> resumeTime) {
    // A resume position of none or 0 counts as a fresh start; 12.5 counts as resumed.
    const bool resumed = resumeTime.value_or(0) > 0;
    const auto& video = request_->video;
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::VideoPlay,
        QVAnalyticsHelper::upNextAnalyticsParametersForRequest(
            *request_,
            QVAnalyticsHelper::populateParameters(
                nlohmann::json::object(), QVAnalyticsAction::VideoPlay, video, 0, resumed)));
    QVAnalyticsHelper::sendPageChange(
        QVAnalyticsPageChange::VideoPlay, QVAnalyticsPage::EpisodePage,
        QVAnalyticsHelper::populateParameters(nlohmann::json::object(),
                                              QVAnalyticsPageChange::VideoPlay, video, resumed));
}

// The first ready of each new player tells how long it took to start.
void QVVideoPlayerViewController::_playerBecameReady() {
    // Cancelling at once means any later ready post for the same player sends no second report.
    readyObservation_.cancel();
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::PlayerReady,
        {{"player-startup-time",
          static_cast<long>(std::trunc(Clock::current().now() - startupTime_))}});
}

void QVVideoPlayerViewController::_requestedNewVideo(const NSNotification& notification) {
    // The closed block runs for the current video first, even when the notification carries no
    // usable request; in that case the current player stays.
    playerDidExit();
    const auto next = notification.objectAs<QVVideoRequest>();
    if (!next || !next->video) {
        return;
    }
    // Copies the outgoing video's show id into the incoming request before that request replaces
    // the current one.
    next->lastShowId = request_->video->showId;
    request_ = next;
    _setUpForRequest();
}

void QVVideoPlayerViewController::playerDidExit() {
    if (playerClosedBlock_) {
        playerClosedBlock_(request_->video);
    }
}

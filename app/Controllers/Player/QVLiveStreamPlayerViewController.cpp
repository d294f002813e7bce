/*
 * Sets up the system player for one live broadcast. The constructor builds a player on the
 * rendition's HLS address and dismisses the screen when that item plays to its end. While the
 * screen shows, the idle timer is off. Each appearance sends the play analytics and starts
 * playback, and only landscape is supported.
 */
#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"

#include "platform/media/AVPlayerItem.h"
#include "platform/ui/UIApplication.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVLiveBroadcast.h"

QVLiveStreamPlayerViewController::QVLiveStreamPlayerViewController(
    std::shared_ptr<QVLiveBroadcast> liveBroadcast)
    : liveBroadcast_(std::move(liveBroadcast)) {
    const auto& rendition = liveBroadcast_ ? liveBroadcast_->liveStreamRendition : nullptr;
    // With no broadcast, rendition or address, the screen gets no player, so viewDidAppear has
    // nothing to play.
    if (!rendition || !rendition->hlsUrl) {
        return;
    }
    const auto item = AVPlayerItem::playerItemWithURL(*rendition->hlsUrl);
    setPlayer(AVPlayer::playerWithPlayerItem(item));
    // Observes only this item, so another item ending does not close the screen.
    itemEnd_ = NSNotificationCenter::defaultCenter().observe(
        AVPlayerItemDidPlayToEndTimeNotification, item,
        [this](const NSNotification&) { dismissViewControllerAnimated(true, nullptr); });
}

UIInterfaceOrientationMask QVLiveStreamPlayerViewController::supportedInterfaceOrientations()
    const {
    return UIInterfaceOrientationMaskLandscape;
}

void QVLiveStreamPlayerViewController::viewWillAppear(bool animated) {
    AVPlayerViewController::viewWillAppear(animated);
    // Switched back on in viewWillDisappear, so sleep is blocked only while the player is on
    // screen.
    UIApplication::sharedApplication().idleTimerDisabled = true;
}

void QVLiveStreamPlayerViewController::viewWillDisappear(bool animated) {
    AVPlayerViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication().idleTimerDisabled = false;
}

void QVLiveStreamPlayerViewController::viewDidAppear(bool animated) {
    AVPlayerViewController::viewDidAppear(animated);
    // Sent on every appearance, so coming back to this screen counts as another play.
    _sendPlayAnalytics();
    if (player()) {
        player()->play();
    }
}

void QVLiveStreamPlayerViewController::_sendPlayAnalytics() {
    const auto& rendition = liveBroadcast_ ? liveBroadcast_->liveStreamRendition : nullptr;
    // Missing values go out as empty strings, so every key is always present.
    const std::string brightcoveId =
        rendition && rendition->brightcoveId ? *rendition->brightcoveId : "";
    const std::string show = liveBroadcast_ ? liveBroadcast_->title.value_or("") : "";
    const std::string channel = liveBroadcast_ ? liveBroadcast_->channelName.value_or("") : "";
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::LiveStreamPlay,
        {{"brightcove-id", brightcoveId}, {"live-stream-show", show}, {"tv-channel", channel}});
    QVAnalyticsHelper::sendPageChange(
        QVAnalyticsPageChange::LiveStreamPlay, QVAnalyticsPage::LivestreamPage,
        {{"brightcove-id", brightcoveId}, {"live-stream-show", show}});
}

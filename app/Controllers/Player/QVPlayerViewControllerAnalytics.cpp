// The player's play analytics: the audience page view, the video session, media-begin and the
// actions of plays, stops, errors and ad pods.
#include "app/Controllers/Player/QVPlayerViewController.h"

#include <utility>

#include "platform/foundation/Clock.h"

namespace {

// A missing field becomes an empty string, so every key is sent even when the video lacks that
// value.
std::string orEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

}  // namespace

// A cast receiver reports playback and adverts itself.
bool QVPlayerViewController::_externalPlaybackHandlesAnalytics() const {
    // Session end, media-begin, video actions and ad-pod end check this; the page view and the
    // session start do not.
    return playbackState() == QVPlayerPlaybackState::Casting;
}

void QVPlayerViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // Dereferences the video, so the request must carry one before the view appears.
    const auto& shown = *video();
    QVAnalyticsHelper::sendKruxPageView(QVAnalyticsPage::EpisodePage,
                                        {{"show-title", orEmpty(shown.showTitle)},
                                         {"show-id", orEmpty(shown.showId)},
                                         {"episode-title", orEmpty(shown.name)},
                                         {"brightcove-id", orEmpty(shown.externalMediaId)},
                                         {"video-type", orEmpty(shown.videoType)}});
}

void QVPlayerViewController::_notifyVideoSessionStart() {
    // The start time is stamped before the timed event begins, and unlike the end it is not
    // skipped while casting.
    videoSessionStartTime_ = Clock::current().now();
    QVAnalyticsHelper::beginTrackingTimedEvent(QVAnalyticsTimedEvent::VideoSession);
}

void QVPlayerViewController::_notifyVideoSessionEnd() {
    if (_externalPlaybackHandlesAnalytics()) {
        return;
    }
    QVAnalyticsHelper::endTrackingTimedEvent(
        QVAnalyticsTimedEvent::VideoSession,
        {{"episode-title", orEmpty(video()->name)}, {"show-title", orEmpty(video()->showTitle)}});
}

// At most once per player, also when a cast receiver took the events over.
void QVPlayerViewController::_notifyMediaBegin() {
    // `||` short-circuits, so taking the flag first spends it even while casting; testing casting
    // first would leave it due and let it fire after a hand-back.
    if (!session_->takeMediaBegin() || _externalPlaybackHandlesAnalytics()) {
        return;
    }
    // Media-begin is always reported at position 0 and carries the up-next parameters.
    _sendVideoAction(QVAnalyticsAction::MediaBegin, 0, true);
    QVAnalyticsHelper::sendPageChange(
        QVAnalyticsPageChange::MediaBegin, QVAnalyticsPage::EpisodePage,
        QVAnalyticsHelper::populateParameters(nlohmann::json::object(),
                                              QVAnalyticsPageChange::MediaBegin, video(), false));
}

// `action` at `position` (not resumed), unless a cast receiver reports it.
void QVPlayerViewController::_sendVideoAction(QVAnalyticsAction action, double position,
                                              bool withUpNext, const QVAnalyticsParameters& extra) {
    if (_externalPlaybackHandlesAnalytics()) {
        return;
    }
    auto parameters = QVAnalyticsHelper::populateParameters(
        extra.is_object() ? extra : nlohmann::json::object(), action, video(), position, false);
    if (withUpNext) {
        // The up-next fields are layered on top of the parameters that are already populated.
        parameters = QVAnalyticsHelper::upNextAnalyticsParametersForRequest(*request_, parameters);
    }
    QVAnalyticsHelper::sendAction(action, parameters);
}

void QVPlayerViewController::_sendAdPodEnd(const std::string& identifier) {
    if (_externalPlaybackHandlesAnalytics()) {
        return;
    }
    const auto parameters = QVAnalyticsHelper::populateParameters(
        {{"ad-pod", identifier}, {"num-ads-delivered", adsDelivered_}},
        QVAnalyticsPageChange::AdPodEnd, video(), false);
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::AdPodEnd, parameters);
    // The action and the page change carry the same parameter object.
    QVAnalyticsHelper::sendPageChange(QVAnalyticsPageChange::AdPodEnd, QVAnalyticsPage::EpisodePage,
                                      parameters);
}

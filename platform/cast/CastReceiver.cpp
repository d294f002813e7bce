/*
 * Plays the part of a receiver application for one device. loadMedia fetches the video's ad
 * service answer, and _loaded turns its breaks into pods and starts playback. While playing, a
 * repeating ticker on the main run loop moves content or the current ad on by the clock time since
 * the last tick. Reaching an unplayed pod switches to the Ad phase, and finishing its last ad
 * returns to Content at the pod's offset. Outgoing messages go through _send, which records them
 * and hands them to the session. Session changes arrive from the session manager's side, and the
 * fault-injection calls route back through that manager.
 */
#include "platform/cast/CastReceiver.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "platform/cast/CastError.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"
#include "platform/media/MediaFetch.h"
#include "platform/playerlibrary/PLAdServiceResponse.h"

using nlohmann::json;

namespace {

// Used only for log and describe text; "?" is returned only for a value outside the enum.
const char* nameOf(CastReceiverPhase phase) {
    switch (phase) {
        case CastReceiverPhase::Idle:
            return "idle";
        case CastReceiverPhase::Loading:
            return "loading";
        case CastReceiverPhase::Ad:
            return "ad";
        case CastReceiverPhase::Content:
            return "content";
        case CastReceiverPhase::Ended:
            return "ended";
        case CastReceiverPhase::Failed:
            return "failed";
    }
    return "?";
}

const char* nameOf(CastMediaPlayerState state) {
    switch (state) {
        case CastMediaPlayerState::Unknown:
            return "unknown";
        case CastMediaPlayerState::Idle:
            return "idle";
        case CastMediaPlayerState::Playing:
            return "playing";
        case CastMediaPlayerState::Paused:
            return "paused";
        case CastMediaPlayerState::Buffering:
            return "buffering";
        case CastMediaPlayerState::Loading:
            return "loading";
    }
    return "?";
}

// The start time the sender's custom data asks for: a finite number of seconds, at least 0.
std::optional<double> startTimeOf(const json& customData) {
    // The type checks come before get<double>, which would throw on a non-number; contains comes
    // first because indexing a const json with a missing key is not allowed.
    if (!customData.is_object() || !customData.contains("startTime") ||
        !customData["startTime"].is_number()) {
        return std::nullopt;
    }
    const double startTime = customData["startTime"].get<double>();
    // {"startTime": 0} gives 0, while {"startTime": -1} or a non-finite value gives no start time,
    // which makes the load fail.
    return std::isfinite(startTime) && startTime >= 0 ? std::optional(startTime) : std::nullopt;
}

}  // namespace

std::shared_ptr<CastReceiver> CastReceiver::make(Options options) {
    return std::make_shared<CastReceiver>(std::move(options));
}

CastReceiver::CastReceiver(Options options) : options_(std::move(options)) {}

// pod_ and ad_ keep their last values after an ad pod ends, so they are reported only in the Ad
// phase.
std::optional<std::size_t> CastReceiver::podIndex() const {
    return phase_ == CastReceiverPhase::Ad ? std::optional(pod_) : std::nullopt;
}

std::optional<std::size_t> CastReceiver::adIndex() const {
    return phase_ == CastReceiverPhase::Ad ? std::optional(ad_) : std::nullopt;
}

bool CastReceiver::isConnected() const {
    const auto session = session_.lock();
    return session && session->connectionState() == CastConnectionState::Connected;
}

std::string CastReceiver::describe() const {
    // The middle part reads "suspended" when a session is still held but not connected, and "no
    // session" when the weak session is gone.
    auto text =
        fmt::format("{} ({}): {}", options_.device.friendlyName,
                    isConnected() ? "connected" : (session_.expired() ? "no session" : "suspended"),
                    nameOf(phase_));
    if (loadedMedia_) {
        text += fmt::format(" \"{}\" at {:.1f} of {:.1f} s, {}", loadedMedia_->contentID,
                            contentTime_, duration_, nameOf(playerState_));
    }
    if (phase_ == CastReceiverPhase::Ad) {
        // Pod and ad are shown 1-based: pod_ 0 and ad_ 1 in a three-ad pod reads "pod 1 ad 2 of
        // 3".
        text += fmt::format(", pod {} ad {} of {}", pod_ + 1, ad_ + 1, pods_[pod_].ads.size());
    }
    return text;
}

// Loading.

void CastReceiver::loadMedia(const CastMediaInformation& information, bool autoplay) {
    // Counts every call, including loads that fail validation below.
    ++mediaLoads_;
    // Cancels any fetch still in flight and stops the ticker first, so an answer from an earlier
    // load cannot land on this one.
    _endPlayback(CastReceiverPhase::Loading, CastMediaPlayerIdleReason::None);
    loadedMedia_ = information;
    autoplay_ = autoplay;
    contentTime_ = 0;
    duration_ = 0;
    // Old duration, position and pods are cleared before validation, so a failed load leaves
    // nothing of the previous media behind.
    pods_.clear();
    const auto startTime = startTimeOf(information.customData);
    // A failed load stays in the Failed phase with idle reason Error, while loadedMedia_ keeps the
    // new information.
    if (information.contentID.empty() || !startTime) {
        _failLoad("the media has no content id or no valid \"startTime\" in its custom data");
        return;
    }
    playerState_ = CastMediaPlayerState::Loading;
    // The sender hears of the Loading state before the fetch starts.
    _sendMediaStatus();
    // The URL has the form <mediaBaseURL>/once/<contentID>/ads.json?deviceId=<id>, with the device
    // id percent-encoded for the URL user allowed set.
    const auto url =
        NSURL::URLWithString(options_.mediaBaseURL.URLByAppendingPathComponent("once")
                                 .URLByAppendingPathComponent(information.contentID)
                                 .URLByAppendingPathComponent("ads.json")
                                 .absoluteString() +
                             "?deviceId=" +
                             stringByAddingPercentEncodingWithAllowedCharacters(
                                 options_.device.deviceID, NSCharacterSet::URLUserAllowed));
    // URLWithString gives no URL when the text is not a valid URL; the load fails rather than
    // fetching.
    if (!url) {
        _failLoad("no URL for the media");
        return;
    }
    // The returned cancellation is kept in loading_ so _endPlayback can stop the fetch. Both
    // callbacks are bound weakly to the receiver, and the start time is captured by value.
    loading_ = MediaFetch::get(
        *url,
        weakly(weak_from_this(),
               [start = *startTime](CastReceiver& receiver, const std::string& body) {
                   receiver._loaded(body, start);
               }),
        weakly(weak_from_this(), [](CastReceiver& receiver, const NSError& error) {
            receiver._failLoad(error.localizedDescription());
        }));
}

void CastReceiver::_loaded(const std::string& body, double startTime) {
    auto read = PLAdServiceResponse::read(body);
    if (const auto* error = std::get_if<NSError>(&read)) {
        _failLoad(error->localizedDescription());
        return;
    }
    const auto& answer = std::get<PLAdServiceResponse>(read);
    duration_ = answer.contentDuration;
    // A start past the end is clamped to the duration: a start of 90 with a duration of 60 gives
    // 60, and _advanceContent(0) below then ends playback at once.
    contentTime_ = std::min(startTime, duration_);
    for (const auto& adBreak : answer.breaks) {
        // Breaks strictly before the start count as played. With a start of 30, a break at 10 is
        // skipped, while a break at exactly 30 still plays through _advanceContent(0).
        Pod pod{adBreak.timeOffset, {}, adBreak.timeOffset < contentTime_};
        for (const auto& ad : adBreak.ads) {
            pod.ads.push_back({ad.duration, ad.clickThroughURL});
        }
        pods_.push_back(std::move(pod));
    }
    phase_ = CastReceiverPhase::Content;
    playerState_ = autoplay_ ? CastMediaPlayerState::Playing : CastMediaPlayerState::Paused;
    _send({{"eventType", "player-ready"}});
    _sendMediaStatus();
    // Handles a break at the start position, or a start at the end, before the ticker runs.
    _advanceContent(0);
    _updateTicker();
}

void CastReceiver::_failLoad(const std::string& reason) {
    LOG_WARNING("cast receiver {}: the load failed: {}", options_.device.friendlyName, reason);
    _endPlayback(CastReceiverPhase::Failed, CastMediaPlayerIdleReason::Error);
    _sendMediaStatus();
}

// Shared by loading, failing, stopping, session end and device loss; it sends no status itself, so
// callers that must tell the sender call _sendMediaStatus after it.
void CastReceiver::_endPlayback(CastReceiverPhase phase, CastMediaPlayerIdleReason reason) {
    loading_.cancel();
    phase_ = phase;
    playerState_ = CastMediaPlayerState::Idle;
    idleReason_ = reason;
    _updateTicker();
}

// Remote control.

void CastReceiver::play() {
    // Play and pause act only while content or an ad is on; in any other phase they change nothing
    // and send no status.
    if (phase_ == CastReceiverPhase::Content || phase_ == CastReceiverPhase::Ad) {
        playerState_ = CastMediaPlayerState::Playing;
        _updateTicker();
        _sendMediaStatus();
    }
}

void CastReceiver::pause() {
    if (phase_ == CastReceiverPhase::Content || phase_ == CastReceiverPhase::Ad) {
        playerState_ = CastMediaPlayerState::Paused;
        _updateTicker();
        _sendMediaStatus();
    }
}

void CastReceiver::stop() {
    ++stops_;
    _endPlayback(CastReceiverPhase::Idle, CastMediaPlayerIdleReason::Cancelled);
    // The media is cleared after playback ends, so the status sent next carries no media
    // information.
    loadedMedia_.reset();
    _sendMediaStatus();
}

// Playback on the receiver's own clock.

void CastReceiver::_updateTicker() {
    // A ticker already running is left alone, so repeated play calls do not restart it. lastTick_
    // is reset when it starts, so time spent paused is not counted.
    const bool running = playerState_ == CastMediaPlayerState::Playing;
    if (running && !ticker_.isActive()) {
        lastTick_ = Clock::current().now();
        ticker_ = RunLoop::main().schedule(lastTick_ + kTickInterval, kTickInterval,
                                           weakly(weak_from_this(), &CastReceiver::_tick),
                                           "CastReceiver.playback");
    } else if (!running) {
        ticker_.cancel();
    }
}

void CastReceiver::_tick() {
    const double now = Clock::current().now();
    // A clock that went backwards counts as no time passed.
    const double passed = std::max(0.0, now - lastTick_);
    lastTick_ = now;
    // In any other phase a tick only moves lastTick_ on.
    if (phase_ == CastReceiverPhase::Ad) {
        _advanceAd(passed);
    } else if (phase_ == CastReceiverPhase::Content) {
        _advanceContent(passed);
    }
}

void CastReceiver::_advanceContent(double seconds) {
    // Pods are scanned in order, and the first unplayed one at or before the target wins. Content
    // time snaps to its offset and the rest of the step is dropped: at 8.0 with a 0.5 step and a
    // pod at 8.2, content stops at 8.2 and the pod starts.
    double target = contentTime_ + seconds;
    for (std::size_t index = 0; index < pods_.size(); ++index) {
        if (!pods_[index].played && pods_[index].timeOffset <= target) {
            contentTime_ = pods_[index].timeOffset;
            _startPod(index);
            return;
        }
    }
    // Reaching the duration sends "content-end" and ends playback as Finished; with a duration of
    // 0 this happens on the first advance.
    contentTime_ = std::min(target, duration_);
    if (contentTime_ >= duration_) {
        _send({{"eventType", "content-end"}});
        _endPlayback(CastReceiverPhase::Ended, CastMediaPlayerIdleReason::Finished);
        _sendMediaStatus();
        return;
    }
    sinceProgress_ += seconds;
    // The tolerance lets a sum that falls a hair short count: ten steps of 0.1 add up to
    // 0.9999999999999999, which still meets an interval of 1.
    if (sinceProgress_ + 1e-9 >= options_.progressInterval) {
        sinceProgress_ = 0;
        _sendProgress();
    }
}

void CastReceiver::_startPod(std::size_t index) {
    // The pod is marked played before the empty check, so a pod without ads is skipped for good
    // and playback stays in Content.
    pods_[index].played = true;
    if (pods_[index].ads.empty()) {
        return;
    }
    phase_ = CastReceiverPhase::Ad;
    pod_ = index;
    ad_ = 0;
    adElapsed_ = 0;
    _send({{"eventType", "ad-pod-started"}, {"totalAds", pods_[index].ads.size()}});
    _startAd();
}

void CastReceiver::_startAd() {
    _send({{"eventType", "ad-started"},
           {"adIndex", ad_},
           {"clickthroughUrl", pods_[pod_].ads[ad_].clickThroughURL}});
}

void CastReceiver::_advanceAd(double seconds) {
    // The loop lets one long tick finish several ads, carrying the remainder into the next. With
    // two 5-second ads and 4.8 s elapsed, a 0.5 s tick leaves 0.3 s into the second ad.
    adElapsed_ += seconds;
    const auto& ads = pods_[pod_].ads;
    while (adElapsed_ + 1e-9 >= ads[ad_].duration) {
        adElapsed_ -= ads[ad_].duration;
        // After the last ad, any leftover time is dropped. Content resumes from the pod's offset,
        // since contentTime_ does not move during ads, and the played flag keeps the pod from
        // starting again.
        if (++ad_ == ads.size()) {
            _send({{"eventType", "ad-pod-ended"}});
            phase_ = CastReceiverPhase::Content;
            sinceProgress_ = 0;
            _sendProgress();
            return;
        }
        _startAd();
    }
}

void CastReceiver::_seek(double position) {
    // Seeks during an ad, while loading, idle or failed are logged and dropped.
    if (phase_ != CastReceiverPhase::Content && phase_ != CastReceiverPhase::Ended) {
        LOG_INFO("cast receiver {}: a seek while {} is ignored", options_.device.friendlyName,
                 nameOf(phase_));
        return;
    }
    // Clamped to the programme: -5 gives 0, and 100 with a duration of 60 gives 60.
    contentTime_ = std::clamp(position, 0.0, duration_);
    // Breaks the seek jumps over are not played afterwards.
    for (auto& pod : pods_) {
        // Seeking backwards never marks a pod unplayed again. A pod exactly at the new position
        // stays unplayed and starts from _advanceContent(0) below.
        pod.played = pod.played || pod.timeOffset < contentTime_;
    }
    // A seek after the end resumes playing, whatever autoplay or an earlier pause said.
    if (phase_ == CastReceiverPhase::Ended) {
        phase_ = CastReceiverPhase::Content;
        playerState_ = CastMediaPlayerState::Playing;
        idleReason_ = CastMediaPlayerIdleReason::None;
    }
    sinceProgress_ = 0;
    _sendProgress();
    _sendMediaStatus();
    // May start a pod at the new position, or end playback again when the seek went to the
    // duration.
    _advanceContent(0);
    _updateTicker();
}

// Messages.

void CastReceiver::receiveTextMessage(const std::string& protocolNamespace,
                                      const std::string& message) {
    // Only the custom namespace is accepted; anything else counts as rejected and is logged.
    if (protocolNamespace != kMessageNamespace) {
        _reject("a message on the namespace \"" + protocolNamespace + "\"", message);
        return;
    }
    const auto parsed = JsonText::parse(message);
    // Whatever the parse yields that is not an object with a text "eventType" is rejected.
    if (!parsed.is_object() || !parsed.contains("eventType") || !parsed["eventType"].is_string()) {
        _reject("a message that is not an object with a text \"eventType\"", message);
        return;
    }
    const auto eventType = parsed["eventType"].get<std::string>();
    if (eventType == "seek") {
        // The value is read as a double only after is_number has passed. Messages are recorded in
        // messagesIn_ only once valid, so rejected ones show only in the rejected count.
        if (!parsed.contains("position") || !parsed["position"].is_number() ||
            !std::isfinite(parsed["position"].get<double>())) {
            _reject("a seek without a finite \"position\"", message);
            return;
        }
        messagesIn_.push_back(parsed);
        _seek(parsed["position"].get<double>());
    } else if (eventType == "status-request") {
        messagesIn_.push_back(parsed);
        _replyToStatusRequest();
    } else {
        _reject("an unknown \"eventType\"", message);
    }
}

void CastReceiver::_replyToStatusRequest() {
    json reply = {{"eventType", "status-request"}};
    // The reply carries the ad's place in its pod while an ad plays, "complete" after the end, and
    // the content position during content.
    if (phase_ == CastReceiverPhase::Ad) {
        reply["eventSubType"] = "ad";
        reply["totalAds"] = pods_[pod_].ads.size();
        reply["adIndex"] = ad_;
        reply["clickthroughUrl"] = pods_[pod_].ads[ad_].clickThroughURL;
    } else if (phase_ == CastReceiverPhase::Ended) {
        reply["eventSubType"] = "complete";
    } else if (phase_ != CastReceiverPhase::Content) {
        // Nothing plays: no position to report, which the sender takes as no update.
        reply["eventSubType"] = "idle";
    } else {
        reply["eventSubType"] = "progress";
        reply["currentTime"] = contentTime_;
    }
    _send(std::move(reply));
}

void CastReceiver::_reject(const std::string& reason, const std::string& message) {
    ++rejectedMessages_;
    // Only the message's size goes to the log, not its text.
    LOG_WARNING("cast receiver {}: {} is ignored ({} bytes)", options_.device.friendlyName, reason,
                message.size());
}

void CastReceiver::sendRaw(const std::string& message, const std::string& protocolNamespace) {
    // Without a session the text is dropped; sendRaw itself records nothing in messagesOut_.
    if (const auto session = session_.lock()) {
        session->_deliverFromReceiver(protocolNamespace, message);
    }
}

void CastReceiver::_send(json message) {
    const auto text = message.dump();
    // Recorded even when no session is held, so messagesOut_ lists everything the receiver tried
    // to send.
    messagesOut_.push_back(std::move(message));
    sendRaw(text);
}

void CastReceiver::_sendProgress() {
    _send({{"eventType", "content-progress"}, {"currentTime", contentTime_}});
}

void CastReceiver::_sendMediaStatus() {
    const auto session = session_.lock();
    if (!session || session->connectionState() != CastConnectionState::Connected) {
        return;
    }
    // The status is a snapshot taken now and delivered on a later turn. The captured shared
    // pointer keeps the session alive until then, and delivery is skipped if it has disconnected
    // meanwhile.
    const CastMediaStatus status{playerState_, idleReason_, contentTime_, loadedMedia_};
    RunLoop::main().post([session, status] {
        if (session->connectionState() == CastConnectionState::Connected) {
            session->remoteMediaClient()->_receiveMediaStatus(status);
        }
    });
}

// Sessions and faults.

void CastReceiver::_withSessionManager(
    const std::function<void(CastSessionManager&, const std::shared_ptr<CastSession>&)>& call) {
    const auto session = session_.lock();
    // Does nothing when no session is held or its manager is gone.
    const auto manager = session ? session->_manager().lock() : nullptr;
    if (manager) {
        call(*manager, session);
    }
}

void CastReceiver::dropConnection() {
    _withSessionManager([](CastSessionManager& manager, const auto& session) {
        manager._suspend(session, CastConnectionSuspendReason::NetworkError);
    });
}

void CastReceiver::reconnect() {
    _withSessionManager(
        [](CastSessionManager& manager, const auto& session) { manager._resume(session); });
}

void CastReceiver::endSession(std::optional<NSError> error) {
    _withSessionManager(
        [&](CastSessionManager& manager, const auto& session) { manager._end(session, error); });
}

std::optional<NSError> CastReceiver::_acceptSession(const std::shared_ptr<CastSession>& session,
                                                    const std::string& applicationID) {
    if (refusal_) {
        // The refusal is cleared as it is returned, so only the next launch fails.
        return std::exchange(refusal_, std::nullopt);
    }
    if (applicationID != options_.applicationID) {
        return CastErrorMake(
            CastErrorCodeApplicationNotFound,
            "The receiver does not run the application \"" + applicationID + "\".");
    }
    // Any current session is ended while session_ still points to it, before the new one replaces
    // it.
    endSession(CastErrorMake(CastErrorCodeAppDidDisconnect, "Another sender took the receiver."));
    session_ = session;
    if (loadedMedia_) {
        // Posted to a later turn so the new session can learn the media already loaded;
        // _sendMediaStatus skips it if the session is not connected by then.
        RunLoop::main().post(weakly(weak_from_this(), &CastReceiver::_sendMediaStatus));
    }
    return std::nullopt;
}

void CastReceiver::_sessionEnded(const std::shared_ptr<CastSession>& session,
                                 bool stopApplication) {
    // A call for a session other than the current one, such as one already replaced, changes
    // nothing.
    if (session_.lock() != session) {
        return;
    }
    session_.reset();
    // When the application is not stopped, playback goes on without a session.
    if (stopApplication) {
        _endPlayback(CastReceiverPhase::Idle, CastMediaPlayerIdleReason::Cancelled);
        loadedMedia_.reset();
    }
}

void CastReceiver::_deviceLost() {
    // The session ends with DeviceUnavailable, and playback then stops as Interrupted. The loaded
    // media is kept, and no status goes out, since no session is held by then.
    endSession(CastErrorMake(CastErrorCodeDeviceUnavailable, "The device went away."));
    _endPlayback(CastReceiverPhase::Idle, CastMediaPlayerIdleReason::Interrupted);
}

void CastReceiver::_rename(const std::string& friendlyName) {
    // The name changes even without a session; with one, the manager is told of the renamed
    // device.
    options_.device.friendlyName = friendlyName;
    _withSessionManager([this](CastSessionManager& manager, const auto& session) {
        manager._updateDevice(session, options_.device);
    });
}

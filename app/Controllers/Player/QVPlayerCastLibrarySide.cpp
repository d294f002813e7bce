/*
 * Adapts the cast library to the receiver side the controller uses. Each query or command looks up
 * the current session afresh through _currentSession, so with no session, commands do nothing and
 * queries return zero, null or empty. Library callbacks for discovery, session, media client and
 * channel are forwarded through _tell to the events object given to listen, which is held weakly.
 * Calls stop silently once that object is gone. At most one generic channel and one followed media
 * client are held at a time, and each is released before a new one is taken.
 */
#include "app/Controllers/Player/QVPlayerCastLibrarySide.h"

#include "platform/cast/CastContext.h"
#include "platform/cast/CastError.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"

// shared_from_this requires this object to be owned by a shared_ptr already, or it throws.
// Listening on both managers means discovery and session events start flowing at once.
void QVPlayerCastLibrarySide::listen(std::weak_ptr<QVPlayerCastReceiverEvents> events) {
    events_ = std::move(events);
    auto& context = CastContext::sharedInstance();
    context.discoveryManager()->addListener(shared_from_this());
    context.sessionManager()->addListener(shared_from_this());
}

std::shared_ptr<CastSession> QVPlayerCastLibrarySide::_currentSession() {
    // Null before the library context exists, which makes every session-based call below a no-op.
    return CastContext::isSharedInstanceSet()
               ? CastContext::sharedInstance().sessionManager()->currentCastSession()
               : nullptr;
}

long QVPlayerCastLibrarySide::deviceCount() const {
    // The library's unsigned count is narrowed to long; 0 before the context exists.
    return CastContext::isSharedInstanceSet()
               ? static_cast<long>(CastContext::sharedInstance().discoveryManager()->deviceCount())
               : 0;
}

std::optional<std::string> QVPlayerCastLibrarySide::deviceName() const {
    const auto session = _currentSession();
    return session ? std::optional(session->device().friendlyName) : std::nullopt;
}

std::optional<CastMediaPlayerState> QVPlayerCastLibrarySide::playerState() const {
    const auto session = _currentSession();
    // Empty both when there is no session and when the session has no media status yet.
    const auto& status = session ? session->remoteMediaClient()->mediaStatus() : std::nullopt;
    return status ? std::optional(status->playerState) : std::nullopt;
}

void QVPlayerCastLibrarySide::followMediaStatus() {
    // Dropping the previous client first means a follow after a new session never leaves the old
    // client reporting here.
    stopFollowingMediaStatus();
    if (const auto session = _currentSession()) {
        session->remoteMediaClient()->addListener(shared_from_this());
        // Held weakly, so a client the session let go of is not kept alive;
        // stopFollowingMediaStatus then finds nothing to remove.
        followedClient_ = session->remoteMediaClient();
    }
}

void QVPlayerCastLibrarySide::stopFollowingMediaStatus() {
    if (const auto client = followedClient_.lock()) {
        client->removeListener(this);
    }
    followedClient_.reset();
}

void QVPlayerCastLibrarySide::loadMedia(const CastMediaInformation& media) {
    if (const auto session = _currentSession()) {
        const auto& client = session->remoteMediaClient();
        // Whatever was loaded is stopped before the new media is loaded.
        client->stop();
        client->loadMedia(media, true);
    }
}

void QVPlayerCastLibrarySide::play() {
    if (const auto session = _currentSession()) {
        session->remoteMediaClient()->play();
    }
}

void QVPlayerCastLibrarySide::pause() {
    if (const auto session = _currentSession()) {
        session->remoteMediaClient()->pause();
    }
}

void QVPlayerCastLibrarySide::stopMedia() {
    if (const auto session = _currentSession()) {
        session->remoteMediaClient()->stop();
    }
}

void QVPlayerCastLibrarySide::endSession() {
    // Without a session there is nothing to end and the library is not asked.
    if (hasSession()) {
        CastContext::sharedInstance().sessionManager()->endSessionAndStopCasting(false);
    }
}

void QVPlayerCastLibrarySide::openChannel(const std::string& protocolNamespace) {
    // An earlier channel is closed before any new one opens, even when no session exists to open
    // it on.
    closeChannel();
    const auto session = _currentSession();
    if (!session) {
        return;
    }
    channel_ = std::make_shared<CastGenericChannel>(protocolNamespace);
    // The channel refers back weakly, so it does not keep this side alive.
    channel_->delegate = weak_from_this();
    session->addChannel(channel_);
}

void QVPlayerCastLibrarySide::closeChannel() {
    // channel_ is emptied first, so a second close finds nothing and returns.
    const auto channel = std::exchange(channel_, nullptr);
    if (!channel) {
        return;
    }
    // The session that ended is no longer current: each session lets go of its own channel.
    if (const auto session = _currentSession()) {
        session->removeChannel(channel);
    }
    // Cut so no later message from this channel reaches this side.
    channel->delegate.reset();
}

std::optional<NSError> QVPlayerCastLibrarySide::sendMessage(const std::string& text) {
    if (!channel_) {
        // With no channel open, the send fails with a channel error instead of doing nothing.
        return CastErrorMake(CastErrorCodeChannelNotConnected, "no cast session");
    }
    return channel_->sendTextMessage(text);
}

void QVPlayerCastLibrarySide::didStartCastSession(CastSessionManager&, const Session& session) {
    // Session events pass the session on only for start and end; resume and failure drop it.
    _tell([&session](auto& events) { events.receiverSessionDidStart(session); });
}

void QVPlayerCastLibrarySide::didResumeCastSession(CastSessionManager&, const Session&) {
    _tell([](auto& events) { events.receiverSessionDidResume(); });
}

void QVPlayerCastLibrarySide::didFailToStartCastSession(CastSessionManager&, const Session&,
                                                        const NSError& error) {
    _tell([&error](auto& events) { events.receiverSessionDidFailToStart(error); });
}

void QVPlayerCastLibrarySide::didEndCastSession(CastSessionManager&, const Session& session,
                                                const std::optional<NSError>& error) {
    _tell([&session, &error](auto& events) { events.receiverSessionDidEnd(session, error); });
}

void QVPlayerCastLibrarySide::didUpdateDevice(CastSessionManager&, const Session&,
                                              const CastDevice& device) {
    _tell([&device](auto& events) { events.receiverDeviceDidUpdate(device); });
}

void QVPlayerCastLibrarySide::remoteMediaClientDidUpdateMediaStatus(CastRemoteMediaClient&,
                                                                    const CastMediaStatus& status) {
    _tell([&status](auto& events) { events.receiverMediaStatusDidUpdate(status); });
}

void QVPlayerCastLibrarySide::castChannelDidReceiveTextMessage(
    CastGenericChannel&, const std::string& message, const std::string& protocolNamespace) {
    // The namespace is passed along so the controller can tell which channel spoke.
    _tell([&](auto& events) { events.receiverDidSendMessage(message, protocolNamespace); });
}

void QVPlayerCastLibrarySide::didUpdateDeviceList() {
    _tell([](auto& events) { events.receiverDeviceListDidChange(); });
}

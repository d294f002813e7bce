/*
 * Puts the cast library behind the receiver-side interface: one object is both the controller's
 * receiver side and a listener on the library's session manager, media client, generic channel and
 * discovery manager. Queries and commands go out through the current session. Library events come
 * back in through the private _tell helper to the events object given to listen. Ownership runs
 * one way: the events object, the followed media client and the channel's back reference are all
 * held weakly.
 */
#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerCastReceiverSide.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastGenericChannel.h"
#include "platform/cast/CastRemoteMediaClient.h"
#include "platform/cast/CastSessionManagerListener.h"

// The receiver's side as the app has it: the cast library's shared context (set up before
// `listen`), its discovery, session manager, the session's media client and a generic channel.
// Every library session is a cast session, so only the cast variant of each session event is
// passed on.
class QVPlayerCastLibrarySide : public QVPlayerCastReceiverSide,
                                public CastSessionManagerListener,
                                public CastRemoteMediaClientListener,
                                public CastGenericChannelDelegate,
                                public CastDiscoveryManagerListener,
                                public std::enable_shared_from_this<QVPlayerCastLibrarySide> {
  public:
    // QVPlayerCastReceiverSide
    void listen(std::weak_ptr<QVPlayerCastReceiverEvents> events) override;
    // True exactly while the library reports a current session; false before the context exists.
    bool hasSession() const override { return _currentSession() != nullptr; }
    long deviceCount() const override;
    std::optional<std::string> deviceName() const override;
    std::optional<CastMediaPlayerState> playerState() const override;
    void followMediaStatus() override;
    void stopFollowingMediaStatus() override;
    void loadMedia(const CastMediaInformation& media) override;
    void play() override;
    void pause() override;
    void stopMedia() override;
    void endSession() override;
    void openChannel(const std::string& protocolNamespace) override;
    void closeChannel() override;
    // True from a successful openChannel until closeChannel.
    bool hasChannel() const override { return channel_ != nullptr; }
    std::optional<NSError> sendMessage(const std::string& text) override;

    // CastSessionManagerListener
    void didStartCastSession(CastSessionManager&, const Session& session) override;
    void didResumeCastSession(CastSessionManager&, const Session&) override;
    void didFailToStartCastSession(CastSessionManager&, const Session&,
                                   const NSError& error) override;
    void didEndCastSession(CastSessionManager&, const Session& session,
                           const std::optional<NSError>& error) override;
    void didUpdateDevice(CastSessionManager&, const Session&, const CastDevice& device) override;
    // CastRemoteMediaClientListener
    void remoteMediaClientDidUpdateMediaStatus(CastRemoteMediaClient&,
                                               const CastMediaStatus& status) override;
    // CastGenericChannelDelegate
    void castChannelDidReceiveTextMessage(CastGenericChannel&, const std::string& message,
                                          const std::string& protocolNamespace) override;
    // CastDiscoveryManagerListener
    void didUpdateDeviceList() override;

  private:
    // Weak, so the listening controller is never kept alive by its own receiver side.
    std::weak_ptr<QVPlayerCastReceiverEvents> events_;
    // The one open channel, on the session current when it was opened.
    std::shared_ptr<CastGenericChannel> channel_;
    // The media client this side listens to, kept to remove the listener later.
    std::weak_ptr<CastRemoteMediaClient> followedClient_;

    // Static because it reads only the library's shared context, never this object's state.
    static std::shared_ptr<CastSession> _currentSession();
    // Calls `call` on the events object only while it still exists; otherwise the library event is
    // dropped.
    template <typename Call>
    void _tell(const Call& call) {
        if (const auto events = events_.lock()) {
            call(*events);
        }
    }
};

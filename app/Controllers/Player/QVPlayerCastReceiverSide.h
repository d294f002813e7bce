#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/cast/CastDevice.h"
#include "platform/cast/CastMediaInformation.h"
#include "platform/foundation/NSError.h"

class CastSession;

// What the receiver's side tells the cast controller: its cast sessions' life, the media status
// of the one in session, the messages on the custom channel and changes of the device list.
class QVPlayerCastReceiverEvents {
  public:
    virtual ~QVPlayerCastReceiverEvents() = default;

    virtual void receiverSessionDidStart(const std::shared_ptr<CastSession>& session) = 0;
    virtual void receiverSessionDidResume() = 0;
    virtual void receiverSessionDidFailToStart(const NSError& error) = 0;
    // The session is no longer the current one when this is told.
    virtual void receiverSessionDidEnd(const std::shared_ptr<CastSession>& session,
                                       const std::optional<NSError>& error) = 0;
    virtual void receiverDeviceDidUpdate(const CastDevice& device) = 0;
    virtual void receiverMediaStatusDidUpdate(const CastMediaStatus& status) = 0;
    virtual void receiverDidSendMessage(const std::string& text,
                                        const std::string& protocolNamespace) = 0;
    virtual void receiverDeviceListDidChange() = 0;
};

// What the cast controller asks of the receiver's side: the cast library and, through it, the
// receiver (QVPlayerCastLibrarySide); a test may put a stand-in in its place. Everything is
// answered and told on the main run loop. Without a session, media calls do nothing.
class QVPlayerCastReceiverSide {
  public:
    virtual ~QVPlayerCastReceiverSide() = default;

    // From now on `events` (held weakly) hears what happens.
    virtual void listen(std::weak_ptr<QVPlayerCastReceiverEvents> events) = 0;

    virtual bool hasSession() const = 0;
    virtual long deviceCount() const = 0;
    virtual std::optional<std::string> deviceName() const = 0;
    // The receiver's player state, while in session with a media status.
    virtual std::optional<CastMediaPlayerState> playerState() const = 0;

    // The session's media status reaches the events only while followed.
    virtual void followMediaStatus() = 0;
    virtual void stopFollowingMediaStatus() = 0;
    // Stops the media that plays, then loads `media` to play at once.
    virtual void loadMedia(const CastMediaInformation& media) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stopMedia() = 0;
    // Ends the session, leaving the receiver application running.
    virtual void endSession() = 0;

    // The custom channel: opened afresh on the session in place of any earlier one (none without
    // a session), closed, and sent on (an error without an open channel).
    virtual void openChannel(const std::string& protocolNamespace) = 0;
    virtual void closeChannel() = 0;
    virtual bool hasChannel() const = 0;
    virtual std::optional<NSError> sendMessage(const std::string& text) = 0;
};

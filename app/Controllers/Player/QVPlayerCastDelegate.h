/*
 * The callbacks the cast controller makes to the player that is shown, which is held weakly as
 * castDelegate_. They cover the session's start, end and failed start, device and media-status
 * updates, ad pods and ads reported by the receiver, progress, end of video, readiness and status
 * replies. One query, the session start time, flows the other way. Each callback passes the
 * controller, so an implementer can reach video(), startTime() or currentAdSequence() without
 * going through the class methods.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Player/QVPlayerCastStatusUpdate.h"
#include "platform/cast/CastDevice.h"
#include "platform/cast/CastMediaInformation.h"
#include "platform/foundation/NSError.h"

// Only held by shared_ptr or reference here, so forward declarations suffice.
class CastSession;
class QVPlayerCastController;

// What the cast controller tells the player that is shown: the session's life, the receiver's
// media status and what the receiver reports on the custom channel. Main run loop only.
class QVPlayerCastDelegate {
  public:
    // Virtual so an implementer owned through a pointer to this interface is destroyed as its full
    // type.
    virtual ~QVPlayerCastDelegate() = default;

    // A session is up on a receiver; the handover hands the video over from here.
    virtual void castPlayerControllerDidStartSession(
        QVPlayerCastController& controller, const std::shared_ptr<CastSession>& session) = 0;
    // `error` is empty for an ordinary end; the handover takes the video back either way.
    virtual void castPlayerControllerDidEndSession(QVPlayerCastController& controller,
                                                   const std::shared_ptr<CastSession>& session,
                                                   const std::optional<NSError>& error) = 0;
    // A session that never came up; an implementer that had not handed the video over has nothing
    // to undo.
    virtual void castPlayerControllerDidFailToStartSession(QVPlayerCastController& controller,
                                                           const NSError& error) = 0;
    virtual void castPlayerControllerDidUpdateDevice(QVPlayerCastController& controller,
                                                     const CastDevice& device) = 0;
    virtual void castPlayerControllerDidUpdateMediaStatus(QVPlayerCastController& controller,
                                                          const CastMediaStatus& status) = 0;
    // The receiver entered an ad pod; the handover shows the click-through button until the
    // matching exit.
    virtual void castPlayerControllerDidEnterAdSequence(
        QVPlayerCastController& controller, const std::shared_ptr<PLAdSequence>& sequence) = 0;
    // `clickthroughUrl` comes from the receiver as text and may be empty or any scheme; the
    // handover opens it only as a web address.
    virtual void castPlayerControllerDidEnterAd(QVPlayerCastController& controller,
                                                const std::shared_ptr<PLAd>& ad,
                                                const std::string& clickthroughUrl) = 0;
    virtual void castPlayerControllerDidExitAdSequence(
        QVPlayerCastController& controller, const std::shared_ptr<PLAdSequence>& sequence) = 0;
    // Playback position on the receiver, in seconds from the start of the video.
    virtual void castPlayerControllerDidProgressTo(QVPlayerCastController& controller,
                                                   double seconds) = 0;
    // The end of the loaded video, reported once per load (see _takeEnd in the controller).
    virtual void castPlayerControllerVideoDidEnd(QVPlayerCastController& controller) = 0;
    // The receiver is playing from the position the load asked for.
    virtual void castPlayerControllerBecameReady(QVPlayerCastController& controller) = 0;
    // The answer to requestStatus(): a completion, a position or an ad the receiver is in.
    virtual void castPlayerControllerDidReceiveStatusUpdate(
        QVPlayerCastController& controller, const QVPlayerCastStatusUpdate& update) = 0;
    // Seconds since 1970 at which the player's video session began.
    virtual double castPlayerVideoSessionStartTime() = 0;
};

#pragma once

#include <memory>

#include "app/Controllers/Player/QVPlayerExternalPlaybackHost.h"
#include "app/Controllers/Player/QVPlayerState.h"
#include "platform/playerlibrary/PLAdSequence.h"

class QVPlayerCastOwner;

// The player as its cast handover sees it.
class QVPlayerCastHost : public virtual QVPlayerExternalPlaybackHost {
  public:
    // The identity the player sets casting up under.
    virtual const std::shared_ptr<QVPlayerCastOwner>& castOwner() const = 0;
    // Seconds since 1970 at which the current video session began.
    virtual double videoSessionStartTime() const = 0;

    // AirPlay gives way to a cast session.
    virtual void endAirPlay() = 0;
    // The device's stream stops; the controls drive the receiver from now on.
    virtual void handOverToReceiver() = 0;
    // The receiver gave the video back: the device's stream starts again.
    virtual void takeBackFromReceiver() = 0;
    virtual void forgetPendingResume() = 0;

    virtual QVPlayerContentState currentState() const = 0;
    virtual void setCurrentState(QVPlayerContentState state) = 0;
    virtual void setErrorState(QVPlayerErrorState state) = 0;
    virtual void durationKnown(double duration) = 0;
    virtual void progressTo(double seconds) = 0;
    virtual void videoDidEnd() = 0;
    virtual void exitFullscreenAction() = 0;
    virtual void updatePlayPauseState() = 0;
    virtual void setClickthroughButtonHidden(bool hidden) = 0;
    virtual void setCastButtonOffered(bool offered) = 0;

    virtual void adSequenceDidBegin(const std::shared_ptr<PLAdSequence>& sequence) = 0;
    virtual void adDidBegin(const std::shared_ptr<PLAd>& ad) = 0;
    virtual void adSequenceDidEnd(const std::shared_ptr<PLAdSequence>& sequence) = 0;
    // A status reply found the receiver in `sequence`, at `ad` when it knew which.
    virtual void showReceiverAd(const std::shared_ptr<PLAdSequence>& sequence,
                                const std::shared_ptr<PLAd>& ad) = 0;

  protected:
    ~QVPlayerCastHost() = default;
};

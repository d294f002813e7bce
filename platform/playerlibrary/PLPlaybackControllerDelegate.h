#pragma once

#include <memory>

#include "platform/playerlibrary/PLAdSequence.h"
#include "platform/playerlibrary/PLLifecycleEvent.h"

class PLPlaybackController;
class PLPlaybackSession;

// What a playback controller tells its delegate and its session consumers, always on a later
// turn of the main run loop. Every callback is optional.
class PLPlaybackControllerDelegate {
  public:
    using Session = std::shared_ptr<PLPlaybackSession>;
    virtual ~PLPlaybackControllerDelegate() = default;

    virtual void playbackControllerDidAdvanceToPlaybackSession(PLPlaybackController&,
                                                               const Session&) {}
    virtual void playbackControllerDidReceiveLifecycleEvent(PLPlaybackController&, const Session&,
                                                            const PLLifecycleEvent&) {}
    // The programme's length (adverts left out).
    virtual void playbackControllerDidChangeDuration(PLPlaybackController&, const Session&,
                                                     double) {}
    // The content time, every kProgressInterval seconds of content while it plays.
    virtual void playbackControllerDidProgressTo(PLPlaybackController&, const Session&, double) {}
    virtual void playbackControllerDidEnterAdSequence(PLPlaybackController&, const Session&,
                                                      const std::shared_ptr<PLAdSequence>&) {}
    virtual void playbackControllerDidEnterAd(PLPlaybackController&, const Session&,
                                              const std::shared_ptr<PLAd>&) {}
    virtual void playbackControllerDidExitAd(PLPlaybackController&, const Session&,
                                             const std::shared_ptr<PLAd>&) {}
    virtual void playbackControllerDidExitAdSequence(PLPlaybackController&, const Session&,
                                                     const std::shared_ptr<PLAdSequence>&) {}
};

// A session consumer hears what the delegate hears (the ad plugin's display container is one).
class PLPlaybackSessionConsumer : public PLPlaybackControllerDelegate {};

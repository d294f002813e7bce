#pragma once

#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimer.h"
#include "shared/Helpers/QVTimerToken.h"
#include "shared/Models/QVLiveChannel.h"

// Follows one channel's schedule: posts QVLiveBroadcastDidChangeNotification now and again at
// each moment its on-air broadcast changes, with one pending timer at a time. The timer goes with
// the controller: released, it posts nothing more.
class QVLiveChannelController : public std::enable_shared_from_this<QVLiveChannelController> {
  public:
    // Posts the channel's on-air broadcast at once and arms the timer for the next change.
    static std::shared_ptr<QVLiveChannelController> make(std::shared_ptr<QVLiveChannel> channel);

    const std::shared_ptr<QVLiveChannel>& liveChannel() const { return liveChannel_; }
    // nullptr when no change is to come.
    const std::shared_ptr<NSTimer>& liveScheduleTimer() const { return liveScheduleTimer_.timer(); }

    void liveTimerDidFire();
    // Releases the pending timer: nothing more is posted.
    void cancelUpdates();

  private:
    explicit QVLiveChannelController(std::shared_ptr<QVLiveChannel> channel);
    void _scheduleTimerForDate(NSDate fireDate);

    std::shared_ptr<QVLiveChannel> liveChannel_;
    QVTimerToken liveScheduleTimer_;
};

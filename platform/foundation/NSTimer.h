#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"

class ScheduledTask;

// A timer on the main run loop. The run loop keeps a scheduled timer alive until it is
// invalidated (a one-shot timer invalidates itself after firing). The label names its run loop
// task, so a test can find it.
class NSTimer : public std::enable_shared_from_this<NSTimer> {
  public:
    using Block = std::function<void(NSTimer&)>;

    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval,
                                                                   bool repeats, Block block,
                                                                   std::string label = {});
    // Not scheduled until `schedule` is called; fires first at `fireDate`.
    static std::shared_ptr<NSTimer> timerWithFireDate(NSDate fireDate, NSTimeInterval interval,
                                                      bool repeats, Block block,
                                                      std::string label = {});

    void schedule();
    void fire();
    void invalidate();
    bool isValid() const;

    NSDate fireDate() const { return fireDate_; }
    void setFireDate(NSDate fireDate);
    NSTimeInterval timeInterval() const { return repeats_ ? interval_ : 0; }

  private:
    NSTimer(NSDate fireDate, NSTimeInterval interval, bool repeats, Block block, std::string label);
    void onFire();

    NSDate fireDate_;
    NSTimeInterval interval_;
    bool repeats_;
    bool invalidated_ = false;
    Block block_;
    std::string label_;
    std::shared_ptr<ScheduledTask> scheduled_;
};

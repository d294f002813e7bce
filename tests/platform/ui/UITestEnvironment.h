#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewAnimation.h"

// A UI test on the manual clock. The test main starts the next test afresh: the application, the
// animation record, the run loop, the notification centre and the device.
class UITest : public testing::Test {
  protected:
    void advance(double seconds) { clock_.advance(seconds); }
    ManualClockScope& clock() { return clock_; }

  private:
    ManualClockScope clock_;
};

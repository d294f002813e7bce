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

// A UI test on the manual clock with a fresh application, run loop and animation record.
class UITest : public testing::Test {
  protected:
    UITest() { reset(); }
    ~UITest() override {
        UIApplication::resetSharedApplication();
        reset();
        DeviceProfile::install(DeviceProfile::phone());
    }

    void advance(double seconds) { clock_.advance(seconds); }

  private:
    static void reset() {
        RunLoop::main().reset();
        NSNotificationCenter::defaultCenter().reset();
        UIViewAnimation::clearRecorded();
    }

    ManualClockScope clock_;
};

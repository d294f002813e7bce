#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"

// The device's screen, as the installed DeviceProfile describes it at the time of each call.
class UIScreen {
  public:
    static std::shared_ptr<UIScreen> mainScreen();

    // Origin zero, size in points.
    CGRect bounds() const;
    // Pixels per point.
    CGFloat scale() const;
};

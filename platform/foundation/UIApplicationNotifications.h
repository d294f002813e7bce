#pragma once

#include "platform/foundation/NSNotificationCenter.h"

// Posted by the application object, with no object, when the system runs short of memory:
// caches that can be refilled drop what they hold.
inline constexpr NSNotificationName UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

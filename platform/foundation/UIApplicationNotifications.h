#pragma once

#include "platform/foundation/NSNotificationCenter.h"

// The application object's life-cycle notifications, posted after its delegate has been told.
inline constexpr NSNotificationName UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr NSNotificationName UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr NSNotificationName UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr NSNotificationName UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr NSNotificationName UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr NSNotificationName UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// Posted by the application object, with no object, when the system runs short of memory:
// caches that can be refilled drop what they hold.
inline constexpr NSNotificationName UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

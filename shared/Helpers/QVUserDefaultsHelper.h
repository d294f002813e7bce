#pragma once

// The app's three flags in the standard user defaults. A flag never written reads NO; every
// setter writes through to the defaults file at once.
class QVUserDefaultsHelper {
  public:
    // The user accepted the app's own push-notification prompt.
    static bool notificationsAreEnabled();
    static void setNotificationsAreEnabled(bool enabled);

    // The push-notification prompt has been answered.
    static bool hasBeenAskedToEnableNotifications();
    static void setHasBeenAskedToEnableNotifications(bool asked);

    // The first launch after installation has been handled.
    static bool isFirstLaunchComplete();
    static void setIsFirstLaunchComplete(bool complete);
};

/*
 * Keeps three boolean flags in the standard user defaults under fixed keys. Every getter reads
 * afresh through flag, and every setter writes through setFlag, which synchronizes at once.
 */
#include "shared/Helpers/QVUserDefaultsHelper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// The stored keys: changing one leaves values saved under the old key unread, so the flag reads NO
// again.
constexpr const char* kNotificationsAreEnabledKey = "QVNotificationsAreEnabledDefaultsKey";
constexpr const char* kHasBeenAskedToEnableNotificationsKey =
    "QVHasBeenAskedToEnableNotificationsDefaultsKey";
constexpr const char* kFirstTimeLaunchCompleteKey = "kQVFirstTimeLaunchCompleteDefaultsKey";

bool flag(const char* key) {
    return NSUserDefaults::standardUserDefaults()->boolForKey(key);
}

void setFlag(bool value, const char* key) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(value, key);
    // A failed synchronize is only logged; the setter returns nothing, so its caller never learns
    // of it.
    if (!defaults->synchronize()) {
        LOG_ERROR("Cannot save the user default {}; it is kept for this launch only", key);
    }
}

}  // namespace

bool QVUserDefaultsHelper::notificationsAreEnabled() {
    return flag(kNotificationsAreEnabledKey);
}

void QVUserDefaultsHelper::setNotificationsAreEnabled(bool enabled) {
    setFlag(enabled, kNotificationsAreEnabledKey);
}

bool QVUserDefaultsHelper::hasBeenAskedToEnableNotifications() {
    return flag(kHasBeenAskedToEnableNotificationsKey);
}

void QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(bool asked) {
    setFlag(asked, kHasBeenAskedToEnableNotificationsKey);
}

bool QVUserDefaultsHelper::isFirstLaunchComplete() {
    return flag(kFirstTimeLaunchCompleteKey);
}

void QVUserDefaultsHelper::setIsFirstLaunchComplete(bool complete) {
    setFlag(complete, kFirstTimeLaunchCompleteKey);
}

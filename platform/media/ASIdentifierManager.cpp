/*
 * Gives the shared advertising identifier. While tracking is off it is all zeros. Otherwise it is
 * a UUID string kept under a fixed user-defaults key, made and stored by the first call that finds
 * none.
 */
#include "platform/media/ASIdentifierManager.h"

#include "platform/foundation/NSUUID.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/SharedInstance.h"

namespace {
constexpr const char* kIdentifierKey = "LumoraAdvertisingIdentifier";
constexpr const char* kZeros = "00000000-0000-0000-0000-000000000000";
}  // namespace

ASIdentifierManager& ASIdentifierManager::sharedManager() {
    return *SharedInstance<ASIdentifierManager>::get();
}

std::string ASIdentifierManager::advertisingIdentifier() const {
    if (!trackingEnabled_) {
        return kZeros;
    }
    const auto defaults = NSUserDefaults::standardUserDefaults();
    // Later calls, including those on later launches that read the same defaults, return the
    // stored string.
    if (auto stored = defaults->stringForKey(kIdentifierKey)) {
        return *stored;
    }
    auto made = NSUUID::UUID().UUIDString();
    defaults->setObject(made, kIdentifierKey);
    return made;
}

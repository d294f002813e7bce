/*
 * Backs the shared helper and its reset with the SharedInstance template, keyed by the helper's
 * type.
 */
#include "shared/Helpers/QVAppParamsHelper.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<QVAppParamsHelper> QVAppParamsHelper::sharedInstance() {
    return SharedInstance<QVAppParamsHelper>::get();
}

void QVAppParamsHelper::resetSharedInstance() {
    SharedInstance<QVAppParamsHelper>::reset();
}

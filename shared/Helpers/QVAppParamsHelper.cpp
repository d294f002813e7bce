#include "shared/Helpers/QVAppParamsHelper.h"

namespace {

std::shared_ptr<QVAppParamsHelper>& sharedHelper() {
    static std::shared_ptr<QVAppParamsHelper> instance;
    return instance;
}

}  // namespace

std::shared_ptr<QVAppParamsHelper> QVAppParamsHelper::sharedInstance() {
    auto& instance = sharedHelper();
    if (!instance) {
        instance = std::make_shared<QVAppParamsHelper>();
    }
    return instance;
}

void QVAppParamsHelper::resetSharedInstance() {
    sharedHelper().reset();
}

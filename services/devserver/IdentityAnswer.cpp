/*
 * Builds the service's answers by writing "errorCode", "statusCode" and, on failure,
 * "errorMessage" into the call's own fields, replacing any fields of those names.
 */
#include "services/devserver/IdentityAnswer.h"

namespace lumora::devserver {

nlohmann::json IdentityAnswer::success(nlohmann::json fields) {
    fields["errorCode"] = 0;
    fields["statusCode"] = 200;
    return fields;
}

nlohmann::json IdentityAnswer::failure(long errorCode, const std::string& message,
                                       nlohmann::json fields) {
    fields["errorCode"] = errorCode;
    // Integer division keeps the leading digits, so 400093 gives 400.
    fields["statusCode"] = errorCode / 1000;
    fields["errorMessage"] = message;
    return fields;
}

}  // namespace lumora::devserver

/*
 * Builds identity-domain errors whose user info is the answer's fields plus the message under the
 * localized-description key, which overrides any field of that name.
 */
#include "platform/identity/IdentityError.h"

#include "platform/identity/IdentityResponse.h"

NSError IdentityError::make(long code, const std::string& message, const nlohmann::json& fields) {
    // Fields that are not an object, such as null or an array, are dropped rather than merged.
    nlohmann::json userInfo = fields.is_object() ? fields : nlohmann::json::object();
    userInfo[NSError::NSLocalizedDescriptionKey] = message;
    return NSError::errorWithDomain(IdentityErrorDomain, code, std::move(userInfo));
}

NSError IdentityError::fromResponse(const IdentityResponse& response) {
    const std::string message = response.errorMessage();
    return make(response.errorCode(),
                message.empty() ? "The identity service refused the request." : message,
                response.fields());
}

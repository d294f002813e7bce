/*
 * Builds an NSError, adding errorMessage as its localized description only when the message has a
 * visible character.
 */
#include "shared/Categories/NSError+QVErrorMessaging.h"

#include "shared/Categories/NSString+QVValidation.h"

NSError errorWithDomain(const std::string& domain, long code, const nlohmann::json& userInfo,
                        const std::optional<std::string>& errorMessage) {
    if (!isNotNullOrEmpty(errorMessage)) {
        return NSError::errorWithDomain(domain, code, userInfo);
    }
    // A null or non-object userInfo is replaced by an empty object so the message can be set as a
    // key.
    nlohmann::json withMessage = userInfo.is_object() ? userInfo : nlohmann::json::object();
    withMessage[NSError::NSLocalizedDescriptionKey] = *errorMessage;
    return NSError::errorWithDomain(domain, code, std::move(withMessage));
}

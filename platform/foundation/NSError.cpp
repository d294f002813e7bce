/*
 * Builds error records and gives each a message for people, preferring the user info's description
 * string.
 */
#include "platform/foundation/NSError.h"

NSError NSError::errorWithDomain(std::string domain, long code, nlohmann::json userInfo) {
    NSError error;
    error.domain = std::move(domain);
    error.code = code;
    error.userInfo = std::move(userInfo);
    return error;
}

std::string NSError::localizedDescription() const {
    if (userInfo.is_object()) {
        auto found = userInfo.find(NSLocalizedDescriptionKey);
        if (found != userInfo.end() && found->is_string()) {
            return found->get<std::string>();
        }
    }
    // A null or non-object user info, or a description that is not a string, lands here: domain
    // "Net" with code 4 gives "...(Net error 4.)".
    return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) +
           ".)";
}

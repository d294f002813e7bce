/*
 * Builds an AVFoundation-domain NSError whose user info, turned into an object if it is not one,
 * carries the message as its localized description.
 */
#include "platform/media/AVError.h"

NSError AVErrorMake(AVError code, const std::string& message, nlohmann::json more) {
    if (!more.is_object()) {
        more = nlohmann::json::object();
    }
    more[NSError::NSLocalizedDescriptionKey] = message;
    return NSError::errorWithDomain(AVFoundationErrorDomain, code, std::move(more));
}

/*
 * Builds an error in AdErrorDomain whose localized description is the given text.
 */
#include "platform/ads/AdError.h"

NSError makeAdError(AdErrorCode code, const std::string& description) {
    return NSError::errorWithDomain(AdErrorDomain, code,
                                    {{NSError::NSLocalizedDescriptionKey, description}});
}

/*
 * Builds a CastErrorDomain NSError whose localized description is the given text.
 */
#include "platform/cast/CastError.h"

NSError CastErrorMake(CastErrorCode code, const std::string& description) {
    return NSError::errorWithDomain(CastErrorDomain, code,
                                    {{NSError::NSLocalizedDescriptionKey, description}});
}

/*
 * Fills in a store error, but only when the caller passed somewhere to put it (error not null).
 */
#include "platform/store/StoreError.h"

void StoreError::report(NSError* error, const char* domain, long code,
                        const std::string& description) {
    if (error != nullptr) {
        *error = NSError::errorWithDomain(domain, code,
                                          {{NSError::NSLocalizedDescriptionKey, description}});
    }
}

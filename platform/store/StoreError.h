#pragma once

#include <string>

#include "platform/foundation/NSError.h"

// Error domains and codes of the object store, as the platform reports them.
namespace StoreError {
inline constexpr const char* cocoaDomain = "NSCocoaErrorDomain";
// Errors of this domain carry SQLite's primary result code (SQLITE_NOTADB is 26).
inline constexpr const char* sqliteDomain = "NSSQLiteErrorDomain";

enum Code : long {
    fileReadCorruptFile = 259,
    fileReadNoSuchFile = 260,
    invalidStoreType = 134000,
    saveFailed = 134030,
    invalidRequest = 134060,
    incompatibleStore = 134100,
};

// Fills `*error` when the caller asked for one (error is not null).
void report(NSError* error, const char* domain, long code, const std::string& description);
}  // namespace StoreError

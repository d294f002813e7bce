#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

class IdentityResponse;

inline constexpr const char* IdentityErrorDomain = "LumoraIdentity.ErrorDomain";

// The service's codes that the library itself also gives.
enum IdentityErrorCode : long {
    IdentityErrorCodeOperationCancelled = 200001,
    IdentityErrorCodeInvalidRequestFormat = 400001,
    IdentityErrorCodeMissingRequiredParameter = 400002,
    IdentityErrorCodeInvalidApiKey = 400093,
    IdentityErrorCodeGeneralServerError = 500001,
};

// Errors of the identity library: the code is the service's error code, the message its error
// message, and the user info also holds the answer's other fields ("regToken", "existingLoginID",
// "profile", ...).
namespace IdentityError {
NSError make(long code, const std::string& message,
             const nlohmann::json& fields = nlohmann::json::object());
NSError fromResponse(const IdentityResponse& response);
}  // namespace IdentityError

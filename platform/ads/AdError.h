#pragma once

#include <string>

#include "platform/foundation/NSError.h"

// Why a banner has no ad; the error's user info describes it.
inline constexpr const char* AdErrorDomain = "LumoraAdsErrorDomain";

enum AdErrorCode : long {
    // Nothing was sent: the banner has no ad unit, or the server URL is not usable.
    AdErrorInvalidRequest = 0,
    // The server has no ad for the request.
    AdErrorNoFill = 1,
    // No answer arrived (no connection, a timeout, untrusted TLS); the URL error is the cause.
    AdErrorNetworkError = 2,
    // The server failed (a status outside 2xx).
    AdErrorServerError = 3,
    // The answer or its creative could not be read.
    AdErrorInvalidResponse = 4,
};

NSError makeAdError(AdErrorCode code, const std::string& description);

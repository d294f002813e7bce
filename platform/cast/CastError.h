/*
 * Declares the cast error domain, its error codes and the helper that builds an NSError from a
 * code and a description, as channel and receiver failures report them.
 */
#pragma once

#include <string>

#include "platform/foundation/NSError.h"

inline constexpr const char* CastErrorDomain = "CastErrorDomain";

enum CastErrorCode : long {
    CastErrorCodeChannelNotConnected = 3,
    CastErrorCodeDeviceUnavailable = 9,
    CastErrorCodeNetworkError = 10,
    CastErrorCodeApplicationNotFound = 20,
    CastErrorCodeInvalidState = 21,
    CastErrorCodeAppDidDisconnect = 40,
};

NSError CastErrorMake(CastErrorCode code, const std::string& description);

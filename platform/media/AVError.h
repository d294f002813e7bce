#pragma once

#include <string>

#include "platform/foundation/NSError.h"

// The media stand-in's errors: a stream that cannot be read or played.
inline constexpr const char* AVFoundationErrorDomain = "AVFoundationErrorDomain";

enum AVError : long {
    AVErrorUnknown = -11800,
    // A playlist or ad-service answer that is not what it should be.
    AVErrorFileFormatNotRecognized = -11828,
    // A playlist, segment or ad-service request that failed (the underlying error or HTTP
    // status is in the user info).
    AVErrorContentIsUnavailable = -11863,
};

NSError AVErrorMake(AVError code, const std::string& message,
                    nlohmann::json more = nlohmann::json::object());

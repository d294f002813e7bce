#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Cancellation.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"

// GETs a playlist, segment or ad-service answer over the shared HTTP client. Exactly one of the
// blocks runs, on the main run loop, unless the answer is released first: then neither does.
// A status outside 200-299 or a failed transfer gives an AVErrorContentIsUnavailable error
// (with "statusCode" or the underlying "domain" and "code" in its user info).
namespace MediaFetch {
[[nodiscard]] Cancellation get(const NSURL& url,
                               std::function<void(const std::string& body)> loaded,
                               std::function<void(const NSError& error)> failed);
}

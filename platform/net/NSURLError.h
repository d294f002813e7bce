#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

// The URL-loading error domain and the codes the HTTP client fails with.
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
// The network stack's own domain; the app treats its "not connected" code like the URL domain's.
inline constexpr const char* kCFErrorDomainCFNetwork = "kCFErrorDomainCFNetwork";
// User-info key of the failing request's URL text.
inline constexpr const char* NSURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";
// User-info key of a low-level detail, for logs rather than people.
inline constexpr const char* NSDebugDescriptionErrorKey = "NSDebugDescription";

enum NSURLErrorCode : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorNotConnectedToInternet = -1009,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorCannotDecodeContentData = -1016,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
};

// An error of the URL-loading domain about the request to `failingURL`, described for people, with
// `debugDescription` (when given) under NSDebugDescriptionErrorKey.
NSError makeNSURLError(NSURLErrorCode code, const std::string& failingURL,
                       const std::optional<std::string>& debugDescription = std::nullopt);

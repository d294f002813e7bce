/*
 * Builds URL-loading errors whose user info holds a fixed sentence chosen by code, the failing
 * URL's text and an optional debug detail. describe maps each known code to that sentence.
 * makeNSURLError assembles the dictionary and wraps it in an error of NSURLErrorDomain.
 */
#include "platform/net/NSURLError.h"

#include "platform/net/HTTPText.h"

namespace {

const char* describe(NSURLErrorCode code) {
    // The switch has no default, so a compiler warning can point to an enumerator that has no
    // case. NSURLErrorUnknown, and any other long value cast to the enum, reach the generic
    // sentence after the switch.
    switch (code) {
        case NSURLErrorCancelled:
            return "The request was cancelled.";
        case NSURLErrorBadURL:
            return "The request is not valid.";
        case NSURLErrorTimedOut:
            return "The request timed out.";
        case NSURLErrorUnsupportedURL:
            return "The URL's scheme is not supported.";
        case NSURLErrorCannotFindHost:
            return "A server with the specified host name could not be found.";
        case NSURLErrorCannotConnectToHost:
            return "Could not connect to the server.";
        case NSURLErrorNetworkConnectionLost:
            return "The network connection was lost.";
        case NSURLErrorHTTPTooManyRedirects:
            return "There were too many redirects.";
        case NSURLErrorNotConnectedToInternet:
            return "The Internet connection appears to be offline.";
        case NSURLErrorBadServerResponse:
            return "The server sent a response that could not be understood.";
        case NSURLErrorCannotDecodeContentData:
            return "The response's content could not be decoded.";
        case NSURLErrorDataLengthExceedsMaximum:
            return "The response is too large.";
        case NSURLErrorSecureConnectionFailed:
            return "A secure connection to the server could not be made.";
        case NSURLErrorServerCertificateUntrusted:
            return "The certificate for this server is not valid or not trusted.";
        case NSURLErrorUnknown:
            break;
    }
    return "An unknown network error occurred.";
}

}  // namespace

NSError makeNSURLError(NSURLErrorCode code, const std::string& failingURL,
                       const std::optional<std::string>& debugDescription) {
    nlohmann::json userInfo = {{NSError::NSLocalizedDescriptionKey, describe(code)},
                               {NSURLErrorFailingURLStringErrorKey, validUTF8(failingURL)}};
    if (debugDescription) {
        userInfo[NSDebugDescriptionErrorKey] = validUTF8(*debugDescription);
    }
    return NSError::errorWithDomain(NSURLErrorDomain, code, std::move(userInfo));
}

/*
 * Sends GET, POST and DELETE requests through request and rewrites their failures, turning a lost
 * internet connection in either network domain into the app's own NotConnected error. It also
 * reads how long a response may be kept from its Cache-Control max-age, and escapes an identifier
 * for use as one URL path segment.
 */
#include "shared/SessionManagers/QVBaseHTTPSessionManager.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextPieces.h"
#include "platform/net/NSURLError.h"
#include "shared/Helpers/QVIntegerValue.h"
#include "shared/Helpers/QVVersionHelper.h"

namespace {

constexpr const char* kCacheControlHeader = "Cache-Control";
constexpr std::string_view kMaxAgeDirective = "max-age";

}  // namespace

std::string QVBaseHTTPSessionManager::platformIdentifier() {
    return QVVersionHelper::platformIdentifier();
}

Promise<RESTClientResponse> QVBaseHTTPSessionManager::get(const std::string& path,
                                                          const nlohmann::json& parameters) const {
    return _transformingErrors(request("GET", path, parameters));
}

Promise<RESTClientResponse> QVBaseHTTPSessionManager::post(const std::string& path,
                                                           const nlohmann::json& parameters) const {
    return _transformingErrors(request("POST", path, parameters));
}

Promise<RESTClientResponse> QVBaseHTTPSessionManager::deleteResource(
    const std::string& path, const nlohmann::json& parameters) const {
    return _transformingErrors(request("DELETE", path, parameters));
}

Promise<RESTClientResponse> QVBaseHTTPSessionManager::_transformingErrors(
    const Promise<RESTClientResponse>& request) {
    // Only rejections are rewritten; a successful response passes through unchanged.
    return request.recover([](const NSError& error) {
        return Promise<RESTClientResponse>::rejected(_transformError(error));
    });
}

NSError QVBaseHTTPSessionManager::_transformError(const NSError& error) {
    const bool networkDomain =
        error.domain == NSURLErrorDomain || error.domain == kCFErrorDomainCFNetwork;
    // Both the URL domain and CFNetwork's domain report this code, so either one is mapped; any
    // other error is returned as it came.
    if (networkDomain && error.code == NSURLErrorNotConnectedToInternet) {
        return NSError::errorWithDomain(QVAppErrorDomain,
                                        static_cast<long>(QVContentErrorCode::NotConnected));
    }
    return error;
}

long QVBaseHTTPSessionManager::getTTLFromResponse(const RESTClientResponse& response) {
    // A response without the header has a lifetime of 0.
    const auto cacheControl = response.response.valueForHTTPHeaderField(kCacheControlHeader);
    if (!cacheControl) {
        return 0;
    }
    long ttl = 0;
    // Each comma-separated directive is trimmed and then split on '='. For example, "public,
    // max-age=300" gives 300.
    for (const auto directive : TextPieces::split(*cacheControl, ',')) {
        const auto pieces = TextPieces::split(TextPieces::trimmed(directive), '=');
        // Only an exact, lower-case name with one value counts, and spaces around '=' are not
        // trimmed, so "max-age = 60" does not match. If the directive appears twice, the last one
        // wins.
        if (pieces.size() == 2 && pieces[0] == kMaxAgeDirective) {
            // Negative values clamp to 0.
            ttl = std::max(0L, QVIntegerValue::fromText(pieces[1]));
        }
    }
    return ttl;
}

std::string QVBaseHTTPSessionManager::pathComponent(const std::string& identifier) {
    // Alone, dots would name this folder or the one above; escaped, they are just a name.
    if (identifier == "." || identifier == "..") {
        std::string escaped;
        // One "%2E" per dot: "." becomes "%2E", and ".." becomes "%2E%2E".
        for (std::size_t dot = 0; dot < identifier.size(); ++dot) {
            escaped += "%2E";
        }
        return escaped;
    }
    // Any other identifier, even one that contains dots, is only percent-encoded for a path
    // segment.
    return stringByAddingPercentEncodingWithAllowedCharacters(
        identifier, NSCharacterSet::URLPathSegmentAllowed);
}

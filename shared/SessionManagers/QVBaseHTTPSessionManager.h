#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/net/RESTClient.h"
#include "platform/promise/Promise.h"

// The app's own error domain; its code 3000 tells the screens the device is offline.
inline constexpr const char* QVAppErrorDomain = "LumoraApp";
inline constexpr const char* QVContentSessionErrorDomain =
    "LumoraApp.sessionManager.content.errorDomain";

// The content client's errors carry no user info.
enum class QVContentErrorCode : long {
    // The request failed because the device is not connected to the internet.
    NotConnected = 3000,
    // A response arrived but gave no root model of the expected class.
    UnexpectedResponse = 7000,
};

// The base of the app's clients of its JSON services: requests whose "not connected" failures
// become the app's offline error, and the time to live of a response.
class QVBaseHTTPSessionManager : public RESTClient {
  public:
    using RESTClient::RESTClient;

    static std::string platformIdentifier();

    // The REST client's requests, with their failures passed through _transformError.
    Promise<RESTClientResponse> get(const std::string& path,
                                    const nlohmann::json& parameters = nullptr) const;
    Promise<RESTClientResponse> post(const std::string& path,
                                     const nlohmann::json& parameters = nullptr) const;
    Promise<RESTClientResponse> deleteResource(const std::string& path,
                                               const nlohmann::json& parameters = nullptr) const;

    // Seconds, from the last "max-age=<n>" directive of the response's Cache-Control: directives
    // are split at "," and trimmed, and only a directive that is exactly "max-age", "=" and a
    // value counts; the value's leading integer is read. 0 without one; a negative value reads
    // 0 and one beyond the range of long reads the largest long.
    static long getTTLFromResponse(const RESTClientResponse& response);

    // `identifier` as exactly one path component: "/", "?", "#" and every other character a
    // segment may not hold are percent-encoded, and so are the dots of "." and "..".
    static std::string pathComponent(const std::string& identifier);

  protected:
    // A "not connected to the internet" failure of the URL-loading or network domain becomes
    // (QVAppErrorDomain, 3000) without user info; any other error passes unchanged.
    static NSError _transformError(const NSError& error);

  private:
    static Promise<RESTClientResponse> _transformingErrors(
        const Promise<RESTClientResponse>& request);
};

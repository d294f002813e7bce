#pragma once

#include <optional>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/net/HTTPHeaders.h"
#include "platform/net/HTTPRequest.h"

// Makes requests whose parameters are JSON: in the body ("Content-Type: application/json"), or
// in the URL's query for the methods that carry no body. Every request carries the header fields
// set on the serializer at the time it is made.
class JSONRequestSerializer {
  public:
    static inline const char* const ErrorDomain = "LumoraNet.error.serialization.request";
    // The parameters hold a value that JSON text cannot: a number that is not finite, or a string
    // that is not UTF-8.
    static constexpr long ErrorCodeInvalidParameters = 3852;

    // Sets a shared header field; no value removes it.
    void setValue(const std::optional<std::string>& value, const std::string& field);
    std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const {
        return headers_.valueForHTTPHeaderField(field);
    }
    const HTTPHeaders& HTTPRequestHeaders() const { return headers_; }

    // Methods whose parameters go into the URL's query.
    std::set<std::string> HTTPMethodsEncodingParametersInURI{"GET", "HEAD", "DELETE"};

    // A request of `method` to `url` with the shared header fields and `parameters` (null for
    // none); an error when the parameters cannot be written.
    [[nodiscard]] std::variant<HTTPRequest, NSError> requestWithMethod(
        const std::string& method, const NSURL& url, const nlohmann::json& parameters) const;

    // The parameters as a query: "key=value" pairs joined by "&", keys sorted, nested objects as
    // "key[sub]=", arrays as "key[]=", null as a bare key, true and false as 1 and 0.
    static std::string queryStringFromParameters(const nlohmann::json& parameters);

  private:
    HTTPHeaders headers_;
};

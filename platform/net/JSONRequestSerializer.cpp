/*
 * Turns a method, a URL and JSON parameters into an HTTPRequest that carries the serializer's
 * shared headers. Null parameters give a bare request. Otherwise a recursive check first refuses
 * non-finite floats. The method then decides between a query string, built by flattening the
 * parameters into escaped pairs, and a JSON body with a default Content-Type. Each refusal comes
 * back as an NSError with the serializer's domain and code instead of a request.
 */
#include "platform/net/JSONRequestSerializer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Unreserved characters, "/" and "?" pass; everything else in a query key or value is escaped.
std::string escapeQueryText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("-._~/?").find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            char code[4];
            // Four bytes hold "%", two hex digits and the terminating NUL. A space becomes "%20"
            // and "&" becomes "%26".
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        }
    }
    return escaped;
}

void appendQueryPairs(const std::string& key, const nlohmann::json& value,
                      std::vector<std::string>& pairs) {
    if (value.is_object()) {
        for (const auto& [subkey, subvalue] : value.items()) {
            // The keys of the top-level object stand alone, and deeper keys nest, so {"a":{"b":1}}
            // gives "a[b]=1".
            appendQueryPairs(key.empty() ? subkey : key + "[" + subkey + "]", subvalue, pairs);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            // Each element repeats the key with "[]": {"ids":[1,2]} gives "ids[]=1" and "ids[]=2",
            // which are escaped as "ids%5B%5D=1" and "ids%5B%5D=2".
            appendQueryPairs(key + "[]", element, pairs);
        }
    } else if (value.is_null()) {
        pairs.push_back(escapeQueryText(key));
    } else {
        const std::string text = value.is_string()    ? value.get<std::string>()
                                 : value.is_boolean() ? (value.get<bool>() ? "1" : "0")
                                                      : value.dump();
        pairs.push_back(escapeQueryText(key) + "=" + escapeQueryText(text));
    }
}

bool hasOnlyFiniteNumbers(const nlohmann::json& value) {
    if (value.is_number_float()) {
        // dump writes NaN and infinity as null, so they are caught here before any text is built.
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!hasOnlyFiniteNumbers(element)) {
                return false;
            }
        }
    }
    return true;
}

NSError invalidParameters(const std::string& reason) {
    return NSError::errorWithDomain(JSONRequestSerializer::ErrorDomain,
                                    JSONRequestSerializer::ErrorCodeInvalidParameters,
                                    {{NSError::NSLocalizedDescriptionKey,
                                      "The request's parameters are not valid: " + reason}});
}

}  // namespace

void JSONRequestSerializer::setValue(const std::optional<std::string>& value,
                                     const std::string& field) {
    if (value) {
        headers_.setValue(*value, field);
    } else {
        headers_.removeValueForHTTPHeaderField(field);
    }
}

std::string JSONRequestSerializer::queryStringFromParameters(const nlohmann::json& parameters) {
    std::vector<std::string> pairs;
    appendQueryPairs("", parameters, pairs);
    std::string query;
    for (const auto& pair : pairs) {
        // Pairs are joined in the order appendQueryPairs produced them. An empty object yields "",
        // which requestWithMethod treats as no query.
        query += (query.empty() ? "" : "&") + pair;
    }
    return query;
}

std::variant<HTTPRequest, NSError> JSONRequestSerializer::requestWithMethod(
    const std::string& method, const NSURL& url, const nlohmann::json& parameters) const {
    HTTPRequest request(url, method);
    request.headers = headers_;
    if (parameters.is_null()) {
        return request;
    }
    if (!hasOnlyFiniteNumbers(parameters)) {
        return invalidParameters("a number is not finite.");
    }
    if (HTTPMethodsEncodingParametersInURI.contains(method)) {
        // Query methods take parameters only as an object, because a bare array or scalar has no
        // keys to name the pairs.
        if (!parameters.is_object()) {
            return invalidParameters("only a dictionary can go into a URL's query.");
        }
        const std::string query = queryStringFromParameters(parameters);
        if (query.empty()) {
            return request;
        }
        std::string text = url.absoluteString();
        const std::size_t fragment = std::min(text.find('#'), text.size());
        text.insert(fragment, (url.query() ? "&" : "?") + query);
        auto withQuery = NSURL::URLWithString(text);
        if (!withQuery) {
            return invalidParameters("they do not make a valid URL.");
        }
        request.URL = *withQuery;
        return request;
    }
    try {
        // dump throws type_error on a string that is not UTF-8, because its default handler is
        // strict. That exception is what this catch turns into an error.
        request.HTTPBody = parameters.dump();
    } catch (const nlohmann::json::type_error&) {
        return invalidParameters("a string is not UTF-8.");
    }
    // A Content-Type set on the serializer is kept; only a missing one becomes application/json.
    if (!request.headers.valueForHTTPHeaderField("Content-Type")) {
        request.headers.setValue("application/json", "Content-Type");
    }
    return request;
}

/*
 * Serves the identity service over HTTP by turning each POST under the root into a named call on
 * the accounts, and answers GETs on the sent-mail path with the reset mails for an address. A call
 * takes this path: its parameters are read from a JSON or form body, a body nested too deep is
 * refused, the API key is checked, and only then does the accounts object answer. The method name
 * comes from the route's capture group, and the session from the bearer header. Every call answer
 * is sent as JSON under the no-store option.
 */
#include "services/devserver/IdentityApi.h"

#include <set>

#include <openssl/crypto.h>

#include "services/devserver/IdentityAnswer.h"
#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

namespace {

constexpr const char* kBearerPrefix = "Bearer ";
// Form values of these parameters are JSON object text.
const std::set<std::string> kDictionaryParameters = {"profile", "data", "socialIdentity"};

// Answers the text after "Bearer ", with the prefix matched case-sensitively: "Bearer abc" gives
// "abc", while a header that lacks the prefix or ends right after it gives no token.
std::optional<std::string> bearerToken(const httplib::Request& request) {
    const std::string authorization = request.get_header_value("Authorization");
    if (!authorization.starts_with(kBearerPrefix) ||
        authorization.size() == std::char_traits<char>::length(kBearerPrefix)) {
        return std::nullopt;
    }
    return authorization.substr(std::char_traits<char>::length(kBearerPrefix));
}

// The call's parameters: a JSON object, a form, or none; no value for any other body.
std::optional<nlohmann::json> parameters(const httplib::Request& request, bool& tooDeep) {
    // An empty body counts as an empty object whatever its Content-Type, so calls without
    // parameters still reach the accounts.
    if (request.body.empty()) {
        return nlohmann::json::object();
    }
    const std::string type = request.get_header_value("Content-Type");
    if (type.starts_with("application/x-www-form-urlencoded")) {
        httplib::Params form;
        httplib::detail::parse_query_text(request.body, form);
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [key, value] : form) {
            JsonBody::Parsed object;
            // Only the listed keys are parsed as JSON, and the depth flag gathers over all of
            // them; a value that does not parse to an object is kept as plain text.
            if (kDictionaryParameters.contains(key)) {
                object = JsonBody::parse(value);
                tooDeep = tooDeep || object.tooDeep;
            }
            fields[key] =
                object.value.is_object() ? std::move(object.value) : nlohmann::json(value);
        }
        return fields;
    }
    // Any other Content-Type is read as JSON, and an array, a scalar or unreadable text gives no
    // value.
    auto fields = JsonBody::parse(request.body);
    tooDeep = fields.tooDeep;
    if (!fields.value.is_object()) {
        return std::nullopt;
    }
    return std::move(fields.value);
}

}  // namespace

// apiKey_ is declared before accounts_, so it is copied from the settings before they are moved
// into the accounts.
IdentityApi::IdentityApi(IdentityApiSettings settings)
    : apiKey_(settings.apiKey), accounts_(std::move(settings)) {}

std::vector<Route> IdentityApi::routes() {
    // The capture group, which allows only letters, digits, dots and underscores, is the method
    // name that _answer hands to the accounts.
    return {{"POST", std::string(kRoot) + "([A-Za-z0-9._]+)",
             [this](const httplib::Request& request, httplib::Response& response) {
                 _answer(request, response);
             }},
            // What a person would find in their inbox, for tests and scripts.
            {"GET", kSentMailPath,
             [this](const httplib::Request& request, httplib::Response& response) {
                 JsonResponse::send(response,
                                    {{"mails", accounts_.sentMails(request.get_param_value("to"))}},
                                    JsonResponse::kNoStore);
             }}};
}

void IdentityApi::_answer(const httplib::Request& request, httplib::Response& response) {
    nlohmann::json answer;
    bool tooDeep = false;
    auto fields = parameters(request, tooDeep);
    // The depth refusal comes first and is the only HTTP-level error; the key and format failures
    // below are 200 answers with an error code in the body.
    if (tooDeep) {
        JsonResponse::sendError(response, 400, JsonBody::tooDeepMessage());
        return;
    }
    if (!_acceptsKey(request)) {
        answer = IdentityAnswer::failure(400093, "Invalid ApiKey parameter");
    } else if (fields) {
        // matches[1] is the method name captured by the route pattern.
        answer = accounts_.answer(request.matches[1], *fields, bearerToken(request));
    } else {
        answer = IdentityAnswer::failure(
            400001, "Invalid request format: the parameters are no JSON object or form");
    }
    JsonResponse::send(response, answer, JsonResponse::kNoStore);
}

bool IdentityApi::_acceptsKey(const httplib::Request& request) const {
    const std::string key = request.get_header_value("X-Api-Key");
    // A missing or empty key is refused even when no key is configured.
    if (key.empty()) {
        return false;
    }
    // An empty configured key accepts any key; otherwise the lengths must agree before
    // CRYPTO_memcmp compares the bytes in constant time.
    return apiKey_.empty() || (key.size() == apiKey_.size() &&
                               CRYPTO_memcmp(key.data(), apiKey_.data(), key.size()) == 0);
}

}  // namespace lumora::devserver

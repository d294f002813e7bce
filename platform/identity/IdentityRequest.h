#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/identity/IdentityResponse.h"

// A named call of the identity service ("accounts.login") with its parameters, sent as an HTTPS
// POST to the service's domain with the API key and, while there is one, the session.
class IdentityRequest {
  public:
    // The response when the service answered (with an error too); the error when it refused
    // (IdentityErrorDomain, its own code), or when no answer came (the HTTP client's error,
    // unchanged, with no response).
    using ResponseHandler = std::function<void(std::shared_ptr<IdentityResponse> response,
                                               const std::optional<NSError>& error)>;

    // `parameters` is a JSON object; null stands for none.
    static IdentityRequest requestForMethod(std::string method,
                                            nlohmann::json parameters = nlohmann::json::object());

    const std::string& method() const { return method_; }
    const nlohmann::json& parameters() const { return parameters_; }

    // `handler` runs once, on the main run loop, on a later turn.
    void sendWithResponseHandler(ResponseHandler handler) const;

  private:
    IdentityRequest(std::string method, nlohmann::json parameters)
        : method_(std::move(method)), parameters_(std::move(parameters)) {}

    std::string method_;
    nlohmann::json parameters_;
};

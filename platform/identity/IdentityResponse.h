#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The identity service's answer to a named call: its status fields and every other field it
// gave, read by key. The session it may carry is kept by the library and never appears here.
class IdentityResponse {
  public:
    // `fields` is the answer's JSON object; anything else reads as an empty answer.
    explicit IdentityResponse(nlohmann::json fields);

    // 0 for success, else the service's own error code.
    long errorCode() const;
    std::string errorMessage() const;
    long statusCode() const;

    const nlohmann::json& fields() const { return fields_; }
    // The field's value; null when the answer has none.
    const nlohmann::json& operator[](const std::string& key) const;
    // The field when it is a string.
    std::optional<std::string> stringForKey(const std::string& key) const;

  private:
    nlohmann::json fields_;
};

#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumora::devserver {

// The identity service's answers: the call's fields with "errorCode" (0 for success),
// "statusCode" (the HTTP-like class of the code: 403042 gives 403) and, for a failure,
// "errorMessage".
namespace IdentityAnswer {
nlohmann::json success(nlohmann::json fields = nlohmann::json::object());
nlohmann::json failure(long errorCode, const std::string& message,
                       nlohmann::json fields = nlohmann::json::object());
}  // namespace IdentityAnswer

}  // namespace lumora::devserver

/*
 * Builds named identity calls, where a null parameter value becomes an empty object, and leaves
 * their sending to IdentityService::_send.
 */
#include "platform/identity/IdentityRequest.h"

#include "platform/identity/IdentityService.h"

IdentityRequest IdentityRequest::requestForMethod(std::string method, nlohmann::json parameters) {
    return IdentityRequest(std::move(method),
                           parameters.is_null() ? nlohmann::json::object() : std::move(parameters));
}

void IdentityRequest::sendWithResponseHandler(ResponseHandler handler) const {
    IdentityService::_send(method_, parameters_, std::move(handler));
}

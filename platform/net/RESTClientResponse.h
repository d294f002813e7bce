#pragma once

#include <memory>
#include <utility>

#include "platform/json/JSONModel.h"
#include "platform/net/HTTPResponse.h"

// What the REST client answers for an accepted response: the root model its path table mapped
// from the body, and the HTTP response's status and header fields (its body is not kept).
struct RESTClientResponse {
    RESTClientResponse(std::shared_ptr<JSONModel> result, HTTPResponse response)
        : result(std::move(result)), response(std::move(response)) {}

    // nullptr when no pattern matched the response's URL, the body was not a JSON object, or it
    // did not map.
    std::shared_ptr<JSONModel> result;
    HTTPResponse response;
};

/*
 * Serves the push-send route. Its handler checks the body's depth, then its shape, and only then
 * takes the same mutex that setReceiver takes, so it can hand the parsed object to whichever
 * receiver is current.
 */
#include "services/devserver/PushGateway.h"

#include "services/devserver/JsonBody.h"
#include "services/devserver/JsonResponse.h"

namespace lumora::devserver {

std::vector<Route> PushGateway::routes() {
    return {
        {"POST", kSendPath, [this](const httplib::Request& request, httplib::Response& response) {
             _send(request, response);
         }}};
}

void PushGateway::setReceiver(Receiver receiver) {
    const std::lock_guard lock(mutex_);
    receiver_ = std::move(receiver);
}

void PushGateway::_send(const httplib::Request& request, httplib::Response& response) {
    const auto body = JsonBody::parse(request.body);
    if (body.tooDeep) {
        JsonResponse::sendError(response, 400, JsonBody::tooDeepMessage());
        return;
    }
    if (!body.value.is_object()) {
        JsonResponse::sendError(response, 400, "a notification payload is a JSON object");
        return;
    }
    // The lock is held while the receiver runs. A setReceiver call therefore waits for a delivery
    // in progress, and once it returns the old receiver is not called again.
    const std::lock_guard lock(mutex_);
    if (!receiver_) {
        JsonResponse::sendError(response, 503, "no device is registered for notifications");
        return;
    }
    receiver_(body.value);
    JsonResponse::send(response, {{"delivered", true}}, JsonResponse::kNoStore, 202);
}

}  // namespace lumora::devserver

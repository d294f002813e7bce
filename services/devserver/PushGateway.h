#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/Route.h"

namespace lumora::devserver {

// The push service's stand-in: POST /push/send with a notification payload (a JSON object, as
// the device's app receives it) hands it to the device registered here and answers 202
// {"delivered": true}. Without a device it answers 503; a body that is not a JSON object, 400.
// The device's receiver runs on the server's worker thread: it must hand the payload over to its
// own thread. Must outlive the server that serves its routes.
class PushGateway {
  public:
    static constexpr const char* kSendPath = "/push/send";
    using Receiver = std::function<void(const nlohmann::json& payload)>;

    std::vector<Route> routes();

    // The device that gets the payloads from now on (an empty receiver: none).
    void setReceiver(Receiver receiver);

  private:
    void _send(const httplib::Request& request, httplib::Response& response);

    std::mutex mutex_;
    Receiver receiver_;
};

}  // namespace lumora::devserver

#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Cancellation.h"
#include "platform/net/HTTPResponse.h"
#include "platform/promise/Promise.h"

class HTTPClient;

// A request sent by the HTTP client. Dropping the task does not cancel the request: its promise
// still settles.
class HTTPTask {
  public:
    const Promise<HTTPResponse>& promise() const { return promise_; }
    // Ends the transfer and rejects the promise with NSURLErrorCancelled; does nothing once the
    // request has finished.
    void cancel() const;
    // Hands the request to an owner (a screen): releasing the answer cancels it, so a request
    // whose owner is gone stops.
    [[nodiscard]] Cancellation cancelOnRelease() const;

  private:
    friend class HTTPClient;
    HTTPTask(Promise<HTTPResponse> promise, std::weak_ptr<HTTPClient> client,
             std::uint64_t identifier)
        : promise_(std::move(promise)), client_(std::move(client)), identifier_(identifier) {}

    Promise<HTTPResponse> promise_;
    std::weak_ptr<HTTPClient> client_;
    std::uint64_t identifier_;
};

/*
 * Cancels through a weak handle to the client, so a task that outlives its client does nothing.
 */
#include "platform/net/HTTPTask.h"

#include "platform/net/HTTPClient.h"

void HTTPTask::cancel() const {
    if (auto client = client_.lock()) {
        client->_cancel(identifier_);
    }
}

Cancellation HTTPTask::cancelOnRelease() const {
    return Cancellation([task = *this] { task.cancel(); });
}

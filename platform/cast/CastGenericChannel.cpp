/*
 * Ties one namespace's text traffic to a session held weakly. Sends reach the receiver through
 * that session only while it is connected, and received texts go to the delegate if it still
 * lives.
 */
#include "platform/cast/CastGenericChannel.h"

#include "platform/cast/CastError.h"
#include "platform/cast/CastSession.h"

bool CastGenericChannel::isConnected() const {
    const auto session = session_.lock();
    return session && session->connectionState() == CastConnectionState::Connected;
}

std::optional<NSError> CastGenericChannel::sendTextMessage(const std::string& message) {
    const auto session = session_.lock();
    // The locked session is kept for the send, so it cannot go away between the check and the
    // call.
    if (!session || !isConnected()) {
        return CastErrorMake(CastErrorCodeChannelNotConnected, "The channel is not connected.");
    }
    session->_sendToReceiver(namespace_, message);
    return std::nullopt;
}

void CastGenericChannel::_didReceiveTextMessage(const std::string& message) {
    if (const auto listener = delegate.lock()) {
        listener->castChannelDidReceiveTextMessage(*this, message, namespace_);
    }
}

/*
 * Manages one sender–receiver session: its state, its media client and the text channels keyed by
 * namespace. Outgoing text is posted to the receiver. Incoming text is posted to the channel whose
 * namespace matches. Both directions check the connection state again when the queued turn runs.
 */
#include "platform/cast/CastSession.h"

#include <algorithm>

#include "platform/cast/CastGenericChannel.h"
#include "platform/cast/CastReceiver.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/RunLoop.h"

// receiver_ is declared before remoteMediaClient_, so it copies `receiver` before the media
// client's initializer moves that parameter away. Each session gets a fresh UUID as its ID.
CastSession::CastSession(CastDevice device, std::weak_ptr<CastReceiver> receiver,
                         std::weak_ptr<CastSessionManager> manager)
    : device_(std::move(device)),
      sessionID_(NSUUID::UUID().UUIDString()),
      receiver_(receiver),
      manager_(std::move(manager)),
      remoteMediaClient_(std::make_shared<CastRemoteMediaClient>(std::move(receiver))) {}

bool CastSession::addChannel(const std::shared_ptr<CastGenericChannel>& channel) {
    // A null channel, one already added, or one whose namespace is already held is refused. So at
    // most one channel serves each namespace.
    if (!channel || std::any_of(channels_.begin(), channels_.end(), [&](const auto& added) {
            return added == channel || added->protocolNamespace() == channel->protocolNamespace();
        })) {
        return false;
    }
    channels_.push_back(channel);
    // The channel keeps only a weak back-reference, so it never keeps its session alive.
    channel->_setSession(weak_from_this());
    return true;
}

bool CastSession::removeChannel(const std::shared_ptr<CastGenericChannel>& channel) {
    const auto found = std::find(channels_.begin(), channels_.end(), channel);
    if (found == channels_.end()) {
        return false;
    }
    // The channel is detached before it leaves the list, so it no longer points at a session that
    // has dropped it.
    channel->_setSession({});
    channels_.erase(found);
    return true;
}

void CastSession::_sendToReceiver(const std::string& protocolNamespace,
                                  const std::string& message) {
    RunLoop::main().post(
        [receiver = receiver_, session = weak_from_this(), protocolNamespace, message] {
            const auto strongReceiver = receiver.lock();
            const auto strongSession = session.lock();
            // State is read when the turn runs, not when the message was sent. A message queued
            // while Connecting goes out if the session is Connected by then, and is dropped if it
            // was suspended or ended.
            if (strongReceiver && strongSession &&
                strongSession->connectionState() == CastConnectionState::Connected) {
                strongReceiver->receiveTextMessage(protocolNamespace, message);
            }
        });
}

void CastSession::_deliverFromReceiver(const std::string& protocolNamespace,
                                       const std::string& message) {
    if (state_ != CastConnectionState::Connected) {
        return;
    }
    RunLoop::main().post([session = weak_from_this(), protocolNamespace, message] {
        const auto strong = session.lock();
        if (!strong || strong->connectionState() != CastConnectionState::Connected) {
            return;
        }
        // The list is copied because a channel's handler may add or remove channels during
        // delivery, which would invalidate the loop's iterators.
        const auto channels = strong->channels_;
        for (const auto& channel : channels) {
            // addChannel refuses duplicate namespaces, so at most one channel hears each message.
            if (channel->protocolNamespace() == protocolNamespace) {
                channel->_didReceiveTextMessage(message);
            }
        }
    });
}

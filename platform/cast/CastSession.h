#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cast/CastDevice.h"
#include "platform/cast/CastRemoteMediaClient.h"

class CastGenericChannel;
class CastReceiver;
class CastSessionManager;

enum class CastConnectionState { Connecting, Connected, Suspended, Disconnected };

// A connection to the receiver application on one device: its media client and the channels
// the sender added. Made and ended by the session manager.
class CastSession : public std::enable_shared_from_this<CastSession> {
  public:
    CastSession(CastDevice device, std::weak_ptr<CastReceiver> receiver,
                std::weak_ptr<CastSessionManager> manager);

    const CastDevice& device() const { return device_; }
    const std::string& sessionID() const { return sessionID_; }
    CastConnectionState connectionState() const { return state_; }
    const std::shared_ptr<CastRemoteMediaClient>& remoteMediaClient() const {
        return remoteMediaClient_;
    }

    // A channel already added, or one whose namespace another channel holds, is refused.
    bool addChannel(const std::shared_ptr<CastGenericChannel>& channel);
    bool removeChannel(const std::shared_ptr<CastGenericChannel>& channel);
    const std::vector<std::shared_ptr<CastGenericChannel>>& channels() const { return channels_; }

    // The library's and the receiver's side.
    void _setConnectionState(CastConnectionState state) { state_ = state; }
    void _setDevice(const CastDevice& device) { device_ = device; }
    const std::weak_ptr<CastReceiver>& _receiver() const { return receiver_; }
    const std::weak_ptr<CastSessionManager>& _manager() const { return manager_; }
    // To the receiver on a later turn, while connected.
    void _sendToReceiver(const std::string& protocolNamespace, const std::string& message);
    // From the receiver: the channel on that namespace hears it on a later turn; other
    // namespaces and a dropped connection lose it.
    void _deliverFromReceiver(const std::string& protocolNamespace, const std::string& message);

  private:
    CastDevice device_;
    std::string sessionID_;
    std::weak_ptr<CastReceiver> receiver_;
    std::weak_ptr<CastSessionManager> manager_;
    CastConnectionState state_ = CastConnectionState::Connecting;
    std::shared_ptr<CastRemoteMediaClient> remoteMediaClient_;
    std::vector<std::shared_ptr<CastGenericChannel>> channels_;
};

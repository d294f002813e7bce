#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

class CastGenericChannel;
class CastSession;

class CastGenericChannelDelegate {
  public:
    virtual ~CastGenericChannelDelegate() = default;
    virtual void castChannelDidReceiveTextMessage(CastGenericChannel& channel,
                                                  const std::string& message,
                                                  const std::string& protocolNamespace) = 0;
};

// Text messages on one namespace between the sender and the receiver application of the
// session the channel is added to. Received texts reach the weak delegate on the main loop.
class CastGenericChannel : public std::enable_shared_from_this<CastGenericChannel> {
  public:
    explicit CastGenericChannel(std::string protocolNamespace)
        : namespace_(std::move(protocolNamespace)) {}

    const std::string& protocolNamespace() const { return namespace_; }
    std::weak_ptr<CastGenericChannelDelegate> delegate;

    // Added to a session whose connection is up.
    bool isConnected() const;
    // The text goes to the receiver on a later turn; an error (CastErrorDomain) when the channel
    // is in no session or the connection is down.
    std::optional<NSError> sendTextMessage(const std::string& message);

    void _setSession(std::weak_ptr<CastSession> session) { session_ = std::move(session); }
    void _didReceiveTextMessage(const std::string& message);

  private:
    std::string namespace_;
    std::weak_ptr<CastSession> session_;
};

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/cast/CastListeners.h"
#include "platform/cast/CastMediaInformation.h"

class CastReceiver;
class CastRemoteMediaClient;

class CastRemoteMediaClientListener {
  public:
    virtual ~CastRemoteMediaClientListener() = default;
    virtual void remoteMediaClientDidUpdateMediaStatus(CastRemoteMediaClient& client,
                                                       const CastMediaStatus& status) = 0;
};

// Controls the media of one session's receiver. Requests go to the receiver on a later turn;
// their results are not reported (a failed load shows only in a later media status). Listeners
// are held weakly and hear every media status the receiver sends, on the main loop.
class CastRemoteMediaClient {
  public:
    explicit CastRemoteMediaClient(std::weak_ptr<CastReceiver> receiver)
        : receiver_(std::move(receiver)) {}

    // Adding a listener twice keeps one registration.
    void addListener(const std::shared_ptr<CastRemoteMediaClientListener>& listener) {
        listeners_.add(listener);
    }
    void removeListener(const CastRemoteMediaClientListener* listener) {
        listeners_.remove(listener);
    }
    std::size_t listenerCount() const { return listeners_.count(); }

    const std::optional<CastMediaStatus>& mediaStatus() const { return mediaStatus_; }

    void loadMedia(const CastMediaInformation& information, bool autoplay);
    void play();
    void pause();
    void stop();

    // The receiver's side: a new status for every listener.
    void _receiveMediaStatus(const CastMediaStatus& status);

  private:
    std::weak_ptr<CastReceiver> receiver_;
    std::optional<CastMediaStatus> mediaStatus_;
    CastListeners<CastRemoteMediaClientListener> listeners_;

    template <typename Request>
    void _send(Request request);
};

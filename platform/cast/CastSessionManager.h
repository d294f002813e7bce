#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cast/CastListeners.h"
#include "platform/cast/CastSessionManagerListener.h"

class CastDiscoveryManager;

// Starts and ends sessions with the receivers discovery knows. Everything it reports comes on a
// later turn of the main loop. The current session is set before "started" is told and cleared
// before "ended" or "failed to start" is; a suspended session stays the current one.
class CastSessionManager : public std::enable_shared_from_this<CastSessionManager> {
  public:
    CastSessionManager(std::string receiverApplicationID,
                       std::shared_ptr<CastDiscoveryManager> discovery)
        : applicationID_(std::move(receiverApplicationID)), discovery_(std::move(discovery)) {}

    // Listeners are held weakly; adding one twice keeps one registration.
    void addListener(const std::shared_ptr<CastSessionManagerListener>& listener) {
        listeners_.add(listener);
    }
    void removeListener(const CastSessionManagerListener* listener) { listeners_.remove(listener); }

    const std::shared_ptr<CastSession>& currentSession() const { return current_; }
    const std::shared_ptr<CastSession>& currentCastSession() const { return current_; }
    bool hasConnectedSession() const { return current_ != nullptr; }
    bool hasConnectedCastSession() const { return current_ != nullptr; }

    // Ends the current session first. Refused (false) while another start is pending.
    bool startSessionWithDevice(const CastDevice& device);
    // Ends the current session; `stopCasting` also stops the receiver application. False without
    // a session.
    bool endSession() { return endSessionAndStopCasting(true); }
    bool endSessionAndStopCasting(bool stopCasting);
    // The `stopCasting` flag of every end asked for, in order.
    const std::vector<bool>& endRequests() const { return endRequests_; }

    // Whether the cast-session variant of each event is told before the any-kind one.
    bool castCallbacksFirst = false;

    // The receiver's side.
    void _suspend(const std::shared_ptr<CastSession>& session, CastConnectionSuspendReason reason);
    void _resume(const std::shared_ptr<CastSession>& session);
    void _end(const std::shared_ptr<CastSession>& session, std::optional<NSError> error);
    void _updateDevice(const std::shared_ptr<CastSession>& session, const CastDevice& device);

  private:
    using Listener = CastSessionManagerListener;
    using Call = std::function<void(Listener&)>;

    std::string applicationID_;
    std::shared_ptr<CastDiscoveryManager> discovery_;
    std::shared_ptr<CastSession> current_;
    bool starting_ = false;
    std::vector<bool> endRequests_;
    CastListeners<Listener> listeners_;

    void _start(const CastDevice& device);
    void _finishEnd(const std::shared_ptr<CastSession>& session,
                    const std::optional<NSError>& error, bool stopReceiver);
    void _later(std::function<void(CastSessionManager&)> work);
    void _tell(const Call& anyKind, const Call& cast);
};

/*
 * Drives the session lifecycle: start, end, suspend, resume and device updates. Every change runs
 * on a later main-loop turn posted through _later. Queued work carries the session it was meant
 * for, and work for a session that is no longer current_ is ignored. Events with two listener
 * variants go through _tell, which orders them by castCallbacksFirst.
 */
#include "platform/cast/CastSessionManager.h"

#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastError.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastSession.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"

void CastSessionManager::_later(std::function<void(CastSessionManager&)> work) {
    RunLoop::main().post(weakly(weak_from_this(), std::move(work)));
}

void CastSessionManager::_tell(const Call& anyKind, const Call& cast) {
    // With castCallbacksFirst false, every listener hears the any-kind variant before any listener
    // hears the cast variant. With it true, the two rounds swap.
    listeners_.forEach(castCallbacksFirst ? cast : anyKind);
    listeners_.forEach(castCallbacksFirst ? anyKind : cast);
}

bool CastSessionManager::startSessionWithDevice(const CastDevice& device) {
    // Only one start may be queued at a time. A second call before _start runs is refused.
    if (starting_) {
        LOG_WARNING("cast: a session start is already pending; {} is not started",
                    device.friendlyName);
        return false;
    }
    starting_ = true;
    if (current_) {
        // This queues the end before _start is queued. The old session's end is therefore told
        // before the new start or failure.
        endSessionAndStopCasting(true);
    }
    _later([device](CastSessionManager& manager) { manager._start(device); });
    return true;
}

void CastSessionManager::_start(const CastDevice& device) {
    // This is cleared first, so a listener may call startSessionWithDevice from inside the
    // callbacks below.
    starting_ = false;
    const auto receiver = discovery_->receiverForDevice(device.deviceID);
    auto session = std::make_shared<CastSession>(device, receiver, weak_from_this());
    // A device that discovery cannot resolve fails with DeviceUnavailable. A receiver that rejects
    // the session fails with its own error.
    auto error = receiver ? receiver->_acceptSession(session, applicationID_)
                          : std::optional<NSError>(CastErrorMake(CastErrorCodeDeviceUnavailable,
                                                                 "The device is not available."));
    if (error) {
        LOG_WARNING("cast: no session with {}: {}", device.friendlyName,
                    error->localizedDescription());
        // A failed session is marked Disconnected and never becomes current_.
        session->_setConnectionState(CastConnectionState::Disconnected);
        _tell([&](Listener& l) { l.didFailToStartSession(*this, session, *error); },
              [&](Listener& l) { l.didFailToStartCastSession(*this, session, *error); });
        return;
    }
    session->_setConnectionState(CastConnectionState::Connected);
    // current_ is set before listeners hear "started", so currentSession() inside the callback
    // returns this session.
    current_ = session;
    _tell([&](Listener& l) { l.didStartSession(*this, session); },
          [&](Listener& l) { l.didStartCastSession(*this, session); });
}

bool CastSessionManager::endSessionAndStopCasting(bool stopCasting) {
    if (!current_) {
        return false;
    }
    // The flag is recorded as soon as the end is asked for, even if the queued end later finds the
    // session already gone.
    endRequests_.push_back(stopCasting);
    _later([session = current_, stopCasting](CastSessionManager& manager) {
        manager._finishEnd(session, std::nullopt, stopCasting);
    });
    return true;
}

void CastSessionManager::_finishEnd(const std::shared_ptr<CastSession>& session,
                                    const std::optional<NSError>& error, bool stopReceiver) {
    // Ends for a session that is no longer current are ignored. If endSession is called twice, two
    // ends are queued; the second finds current_ null and does nothing.
    if (current_ != session) {
        return;
    }
    current_ = nullptr;
    session->_setConnectionState(CastConnectionState::Disconnected);
    if (const auto receiver = session->_receiver().lock()) {
        receiver->_sessionEnded(session, stopReceiver);
    }
    _tell([&](Listener& l) { l.didEndSession(*this, session, error); },
          [&](Listener& l) { l.didEndCastSession(*this, session, error); });
}

void CastSessionManager::_suspend(const std::shared_ptr<CastSession>& session,
                                  CastConnectionSuspendReason reason) {
    _later([session, reason](CastSessionManager& manager) {
        // A suspend applies only to the current session while it is Connected. It has a single
        // listener variant, so it bypasses _tell.
        if (manager.current_ != session ||
            session->connectionState() != CastConnectionState::Connected) {
            return;
        }
        session->_setConnectionState(CastConnectionState::Suspended);
        manager.listeners_.forEach(
            [&](Listener& l) { l.didSuspendCastSession(manager, session, reason); });
    });
}

void CastSessionManager::_resume(const std::shared_ptr<CastSession>& session) {
    _later([session](CastSessionManager& manager) {
        // A resume applies only to a Suspended current session, so a late resume after an end does
        // nothing.
        if (manager.current_ != session ||
            session->connectionState() != CastConnectionState::Suspended) {
            return;
        }
        session->_setConnectionState(CastConnectionState::Connected);
        manager._tell([&](Listener& l) { l.didResumeSession(manager, session); },
                      [&](Listener& l) { l.didResumeCastSession(manager, session); });
    });
}

void CastSessionManager::_end(const std::shared_ptr<CastSession>& session,
                              std::optional<NSError> error) {
    _later([session, error = std::move(error)](CastSessionManager& manager) {
        // An end started by the receiver passes false, so the manager never asks the receiver to
        // stop its application.
        manager._finishEnd(session, error, false);
    });
}

void CastSessionManager::_updateDevice(const std::shared_ptr<CastSession>& session,
                                       const CastDevice& device) {
    _later([session, device](CastSessionManager& manager) {
        if (manager.current_ != session) {
            return;
        }
        session->_setDevice(device);
        manager.listeners_.forEach(
            [&](Listener& l) { l.didUpdateDevice(manager, session, device); });
    });
}

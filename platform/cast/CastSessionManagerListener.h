#pragma once

#include <memory>
#include <optional>

#include "platform/cast/CastDevice.h"
#include "platform/foundation/NSError.h"

class CastSession;
class CastSessionManager;

enum class CastConnectionSuspendReason {
    Unknown,
    AppBackgrounded,
    NetworkError,
    NetworkNotReachable
};

// What a session manager tells its listeners, on the main loop. Every session here is a cast
// session, so each event comes twice: once for any kind of session and once for cast sessions
// (the manager's `castCallbacksFirst` chooses which comes first). A listener overrides what it
// needs.
class CastSessionManagerListener {
  public:
    using Session = std::shared_ptr<CastSession>;
    virtual ~CastSessionManagerListener() = default;

    virtual void didStartSession(CastSessionManager&, const Session&) {}
    virtual void didStartCastSession(CastSessionManager&, const Session&) {}
    virtual void didSuspendCastSession(CastSessionManager&, const Session&,
                                       CastConnectionSuspendReason) {}
    virtual void didResumeSession(CastSessionManager&, const Session&) {}
    virtual void didResumeCastSession(CastSessionManager&, const Session&) {}
    virtual void didFailToStartSession(CastSessionManager&, const Session&, const NSError&) {}
    virtual void didFailToStartCastSession(CastSessionManager&, const Session&, const NSError&) {}
    virtual void didEndSession(CastSessionManager&, const Session&, const std::optional<NSError>&) {
    }
    virtual void didEndCastSession(CastSessionManager&, const Session&,
                                   const std::optional<NSError>&) {}
    virtual void didUpdateDevice(CastSessionManager&, const Session&, const CastDevice&) {}
};

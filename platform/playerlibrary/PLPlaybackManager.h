#pragma once

#include <memory>

#include "platform/playerlibrary/PLEventOrder.h"
#include "platform/playerlibrary/PLPlaybackController.h"
#include "platform/playerlibrary/PLSessionProvider.h"

// The player library's entry point: makes session providers and playback controllers.
class PLPlaybackManager {
  public:
    static PLPlaybackManager& sharedManager();

    // The event order of the controllers made from now on (tests choose it).
    PLEventOrder eventOrder;

    std::shared_ptr<PLAdInsertionSessionProvider> createAdInsertionSessionProvider() const;
    // `viewStrategy` may wrap the library's video view; empty leaves it as it is.
    std::shared_ptr<PLPlaybackController> createPlaybackController(
        std::shared_ptr<PLSessionProvider> provider,
        const PLPlaybackController::ViewStrategy& viewStrategy = nullptr) const;
};

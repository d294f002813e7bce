/*
 * Gives the library's single shared manager, which makes ad-insertion session providers and
 * playback controllers; every controller is built with the manager's eventOrder as it stands at
 * that moment.
 */
#include "platform/playerlibrary/PLPlaybackManager.h"

#include "platform/foundation/SharedInstance.h"

PLPlaybackManager& PLPlaybackManager::sharedManager() {
    // The same manager is returned on every call, so an eventOrder set here applies to all
    // callers.
    return *SharedInstance<PLPlaybackManager>::get();
}

std::shared_ptr<PLAdInsertionSessionProvider> PLPlaybackManager::createAdInsertionSessionProvider()
    const {
    return std::make_shared<PLAdInsertionSessionProvider>();
}

std::shared_ptr<PLPlaybackController> PLPlaybackManager::createPlaybackController(
    std::shared_ptr<PLSessionProvider> provider,
    const PLPlaybackController::ViewStrategy& viewStrategy) const {
    // eventOrder is read now, so changing it later leaves controllers already made unchanged.
    return std::make_shared<PLPlaybackController>(std::move(provider), eventOrder, viewStrategy);
}

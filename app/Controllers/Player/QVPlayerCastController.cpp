/*
 * start() obtains the process-wide controller through SharedInstance::get; sharedController()
 * fetches only an existing one, null before start.
 */
#include "app/Controllers/Player/QVPlayerCastController.h"

#include "platform/foundation/SharedInstance.h"

void QVPlayerCastController::start() {
    SharedInstance<QVPlayerCastController>::get();
}

std::shared_ptr<QVPlayerCastController> QVPlayerCastController::sharedController() {
    return SharedInstance<QVPlayerCastController>::existing();
}

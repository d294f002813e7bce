/*
 * Gives one process-wide centre, reached through defaultCenter.
 */
#include "platform/media/MPNowPlayingInfoCenter.h"

#include "platform/foundation/SharedInstance.h"

MPNowPlayingInfoCenter& MPNowPlayingInfoCenter::defaultCenter() {
    return *SharedInstance<MPNowPlayingInfoCenter>::get();
}

/*
 * Tells whether the request follows another video in the same player.
 */
#include "shared/Models/QVVideoRequest.h"

bool QVVideoRequest::hasPreviousVideo() const {
    return lastShowId.has_value();
}

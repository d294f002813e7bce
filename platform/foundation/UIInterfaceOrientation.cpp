/*
 * Gives each orientation a lower-case name for messages; Unknown, and any value outside the
 * enumeration, falls out of the switch to "unknown".
 */
#include "platform/foundation/UIInterfaceOrientation.h"

const char* UIInterfaceOrientationName(UIInterfaceOrientation orientation) {
    switch (orientation) {
        case UIInterfaceOrientation::Portrait:
            return "portrait";
        case UIInterfaceOrientation::PortraitUpsideDown:
            return "upside-down portrait";
        case UIInterfaceOrientation::LandscapeRight:
            return "landscape right";
        case UIInterfaceOrientation::LandscapeLeft:
            return "landscape left";
        case UIInterfaceOrientation::Unknown:
            break;
    }
    return "unknown";
}

/*
 * Keeps the single cast context in SharedInstance, which starts empty.
 * setSharedInstanceWithOptions fills it once; later calls warn and keep the first options. The
 * constructor builds the discovery manager and hands it, with the receiver application ID, to the
 * session manager. presentDeviceChooser cancels any open chooser before making a new one, and the
 * chooser reports its closing through _deviceChooserDidClose.
 */
#include "platform/cast/CastContext.h"

#include <stdexcept>

#include "platform/cast/CastDeviceChooser.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace {

// Empty until the app sets the context up; the test main's reset empties it again.
const std::shared_ptr<CastContext>& sharedContext() {
    // The factory returns a null pointer, so get never creates a context; only
    // setSharedInstanceWithOptions fills it.
    return SharedInstance<CastContext>::get([] { return std::shared_ptr<CastContext>(); });
}

}  // namespace

void CastContext::setSharedInstanceWithOptions(const CastOptions& options) {
    if (sharedContext()) {
        LOG_WARNING("cast: the context is already set up; the new options are ignored");
        return;
    }
    SharedInstance<CastContext>::set(std::make_shared<CastContext>(options));
}

bool CastContext::isSharedInstanceSet() {
    return sharedContext() != nullptr;
}

CastContext& CastContext::sharedInstance() {
    if (!sharedContext()) {
        throw std::logic_error("the cast context is used before it is set up");
    }
    return *sharedContext();
}

// The members are initialised in declaration order, so options_ and discovery_ are ready before
// sessions_ reads them.
CastContext::CastContext(CastOptions options)
    : options_(std::move(options)),
      discovery_(std::make_shared<CastDiscoveryManager>()),
      sessions_(std::make_shared<CastSessionManager>(options_.receiverApplicationID, discovery_)) {}

void CastContext::presentDeviceChooser() {
    // cancel reaches _deviceChooserDidClose, which clears chooser_; the local copy keeps the old
    // chooser alive while cancel runs.
    if (const auto open = chooser_) {
        open->cancel();
    }
    chooser_ = std::make_shared<CastDeviceChooser>(discovery_, sessions_);
    if (presenter_) {
        presenter_(chooser_);
    } else {
        chooser_->presentSheet();
    }
}

void CastContext::_deviceChooserDidClose(const CastDeviceChooser* chooser) {
    // The pointer comparison stops a chooser that has already been replaced from clearing the
    // newer one.
    if (chooser_.get() == chooser) {
        chooser_ = nullptr;
    }
}

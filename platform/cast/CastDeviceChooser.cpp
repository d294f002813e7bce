#include "platform/cast/CastDeviceChooser.h"

#include "platform/cast/CastContext.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/foundation/Log.h"

std::vector<CastDevice> CastDeviceChooser::devices() const {
    return discovery_->devices();
}

std::optional<CastDevice> CastDeviceChooser::connectedDevice() const {
    const auto& session = sessions_->currentCastSession();
    return session ? std::optional(session->device()) : std::nullopt;
}

bool CastDeviceChooser::chooseDeviceNamed(const std::string& friendlyName) {
    const auto receiver = discovery_->receiverNamed(friendlyName);
    if (!receiver) {
        LOG_WARNING("cast: no device named \"{}\"", friendlyName);
        return false;
    }
    return _close() && sessions_->startSessionWithDevice(receiver->device());
}

void CastDeviceChooser::stopCasting() {
    if (_close()) {
        sessions_->endSessionAndStopCasting(true);
    }
}

void CastDeviceChooser::cancel() {
    _close();
}

bool CastDeviceChooser::_close() {
    if (!open_) {
        return false;
    }
    open_ = false;
    if (CastContext::isSharedInstanceSet()) {
        CastContext::sharedInstance()._deviceChooserDidClose(this);
    }
    return true;
}

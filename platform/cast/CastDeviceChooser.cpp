/*
 * Lets the user pick a discovered receiver to cast to, or stop the current session. presentSheet
 * shows a system sheet built by _sheetContent and registers the chooser as a session and discovery
 * listener; _updateSheet rebuilds that content. Every way out goes through _close, which acts only
 * once because of open_: it removes the listeners, dismisses the sheet and tells the context. The
 * sheet's callbacks hold weak pointers, so the sheet never keeps the chooser alive.
 */
#include "platform/cast/CastDeviceChooser.h"

#include "platform/cast/CastContext.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastReceiver.h"
#include "platform/cast/CastSession.h"
#include "platform/cast/CastSessionManager.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UISystemSheet.h"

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
    // _close runs first and short-circuits, so a chooser that is already closed starts nothing and
    // returns false; each chooser makes at most one choice.
    return _close() && sessions_->startSessionWithDevice(receiver->device());
}

void CastDeviceChooser::stopCasting() {
    // A chooser that is already closed does not end the session.
    if (_close()) {
        sessions_->endSessionAndStopCasting(true);
    }
}

void CastDeviceChooser::cancel() {
    _close();
}

void CastDeviceChooser::presentSheet() {
    // A closed chooser is never shown again and does not re-register its listeners.
    if (!open_) {
        return;
    }
    auto [title, choices] = _sheetContent();
    std::weak_ptr<CastDeviceChooser> weak = weak_from_this();
    sheet_ = UISystemSheet::present("castDeviceChooser", title, std::move(choices), [weak] {
        if (const auto chooser = weak.lock()) {
            chooser->cancel();
        }
    });
    // shared_from_this needs the chooser to be owned by a shared_ptr, as CastContext's
    // std::make_shared provides.
    sessions_->addListener(shared_from_this());
    discovery_->addListener(shared_from_this());
}

std::pair<std::string, std::vector<UISystemSheetChoice>> CastDeviceChooser::_sheetContent() {
    std::weak_ptr<CastDeviceChooser> weak = weak_from_this();
    // Wraps a call so that a sheet choice does nothing once the chooser is gone.
    const auto answer = [weak](auto call) {
        return [weak, call] {
            if (const auto chooser = weak.lock()) {
                call(*chooser);
            }
        };
    };
    std::vector<UISystemSheetChoice> choices;
    // While connected, the only choice is "Stop casting", and the title is the device's name.
    if (const auto device = connectedDevice()) {
        choices.push_back(
            {"Stop casting", false, true, answer([](auto& chooser) { chooser.stopCasting(); })});
        return {device->friendlyName, std::move(choices)};
    }
    const auto found = devices();
    for (const auto& device : found) {
        choices.push_back(
            {device.friendlyName, false, false, answer([name = device.friendlyName](auto& chooser) {
                 chooser.chooseDeviceNamed(name);
             })});
    }
    // With no devices, the title is "No devices found" and the sheet has no choices.
    return {found.empty() ? "No devices found" : "Cast to", std::move(choices)};
}

void CastDeviceChooser::_updateSheet() {
    const auto sheet = sheet_.lock();
    // Listener events that arrive after closing or dismissal are ignored.
    if (!open_ || !sheet || !sheet->isPresented()) {
        return;
    }
    auto [title, choices] = _sheetContent();
    sheet->setContent(title, std::move(choices));
}

bool CastDeviceChooser::_close() {
    // A second call returns false, so its callers skip their action.
    if (!open_) {
        return false;
    }
    // open_ is cleared first, so if dismissing the sheet runs its cancel callback, the re-entered
    // _close returns at once.
    open_ = false;
    sessions_->removeListener(this);
    discovery_->removeListener(this);
    if (const auto sheet = sheet_.lock()) {
        sheet->dismiss();
    }
    // This guard is needed because sharedInstance throws when no context is set.
    if (CastContext::isSharedInstanceSet()) {
        CastContext::sharedInstance()._deviceChooserDidClose(this);
    }
    return true;
}

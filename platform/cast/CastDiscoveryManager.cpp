/*
 * Keeps the list of receivers that discovery knows and answers lookups by device id or by friendly
 * name with a linear search. Each change to the list (add, remove, rename) first acts on the list
 * and the receiver itself. It then queues one device-list notice on the main run loop, so
 * listeners hear of the change on a later turn, never inside the call that made it.
 */
#include "platform/cast/CastDiscoveryManager.h"

#include <algorithm>

#include "platform/cast/CastReceiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weakly.h"

std::vector<CastDevice> CastDiscoveryManager::devices() const {
    std::vector<CastDevice> devices;
    for (const auto& receiver : receivers_) {
        devices.push_back(receiver->device());
    }
    return devices;
}

const std::shared_ptr<CastReceiver> CastDiscoveryManager::receiverForDevice(
    const std::string& deviceID) const {
    const auto found = std::find_if(receivers_.begin(), receivers_.end(), [&](const auto& r) {
        return r->device().deviceID == deviceID;
    });
    return found == receivers_.end() ? nullptr : *found;
}

const std::shared_ptr<CastReceiver> CastDiscoveryManager::receiverNamed(
    const std::string& friendlyName) const {
    const auto found = std::find_if(receivers_.begin(), receivers_.end(), [&](const auto& r) {
        return r->device().friendlyName == friendlyName;
    });
    return found == receivers_.end() ? nullptr : *found;
}

bool CastDiscoveryManager::addReceiver(const std::shared_ptr<CastReceiver>& receiver) {
    // A null receiver, or one whose device id is already listed, is refused before anything
    // changes, so no notice goes out for it.
    if (!receiver || receiverForDevice(receiver->device().deviceID)) {
        return false;
    }
    receivers_.push_back(receiver);
    _deviceListChanged();
    return true;
}

bool CastDiscoveryManager::removeDevice(const std::string& deviceID) {
    const auto receiver = receiverForDevice(deviceID);
    if (!receiver) {
        return false;
    }
    // The receiver leaves the list before it is told it was lost, so a lookup made while its
    // session ends no longer finds the device.
    std::erase(receivers_, receiver);
    receiver->_deviceLost();
    _deviceListChanged();
    return true;
}

bool CastDiscoveryManager::renameDevice(const std::string& deviceID,
                                        const std::string& friendlyName) {
    const auto receiver = receiverForDevice(deviceID);
    if (!receiver) {
        return false;
    }
    receiver->_rename(friendlyName);
    _deviceListChanged();
    return true;
}

void CastDiscoveryManager::_deviceListChanged() {
    // Bound through weak_from_this rather than a shared pointer, so the queued notice does not
    // keep the manager alive; listeners that are gone by then are skipped by the listener list.
    RunLoop::main().post(weakly(weak_from_this(), [](CastDiscoveryManager& discovery) {
        discovery.listeners_.forEach(
            [](CastDiscoveryManagerListener& listener) { listener.didUpdateDeviceList(); });
    }));
}

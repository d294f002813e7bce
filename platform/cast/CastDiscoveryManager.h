#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cast/CastDevice.h"
#include "platform/cast/CastListeners.h"

class CastReceiver;

class CastDiscoveryManagerListener {
  public:
    virtual ~CastDiscoveryManagerListener() = default;
    virtual void didUpdateDeviceList() = 0;
};

// The receivers on the network. Devices come and go through the network's side (the host and
// tests add and remove receivers); each change reaches the listeners (held weakly) on a later
// turn of the main loop.
class CastDiscoveryManager : public std::enable_shared_from_this<CastDiscoveryManager> {
  public:
    void addListener(const std::shared_ptr<CastDiscoveryManagerListener>& listener) {
        listeners_.add(listener);
    }
    void removeListener(const CastDiscoveryManagerListener* listener) {
        listeners_.remove(listener);
    }

    std::size_t deviceCount() const { return receivers_.size(); }
    std::vector<CastDevice> devices() const;
    const std::shared_ptr<CastReceiver> receiverForDevice(const std::string& deviceID) const;
    const std::shared_ptr<CastReceiver> receiverNamed(const std::string& friendlyName) const;

    // The network's side. A receiver whose device id is already known replaces nothing (false).
    bool addReceiver(const std::shared_ptr<CastReceiver>& receiver);
    // The device goes away; its session, if any, ends with an error.
    bool removeDevice(const std::string& deviceID);
    // The device takes a new name; its session, if any, tells of the updated device.
    bool renameDevice(const std::string& deviceID, const std::string& friendlyName);

  private:
    std::vector<std::shared_ptr<CastReceiver>> receivers_;
    CastListeners<CastDiscoveryManagerListener> listeners_;

    void _deviceListChanged();
};

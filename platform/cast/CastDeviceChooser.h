#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cast/CastDevice.h"
#include "platform/cast/CastDiscoveryManager.h"
#include "platform/cast/CastSessionManagerListener.h"
#include "platform/ui/UISystemSheet.h"

class CastSessionManager;

// The system's device chooser, as the cast button opens it: the devices discovery knows, and
// the three answers a person gives. Any answer closes it; a closed chooser ignores later ones.
// Drawn as a system sheet: the devices to cast to, or while in session the device with "Stop
// casting"; the sheet follows sessions and devices as they come and go while it shows.
class CastDeviceChooser : public CastSessionManagerListener,
                          public CastDiscoveryManagerListener,
                          public std::enable_shared_from_this<CastDeviceChooser> {
  public:
    CastDeviceChooser(std::shared_ptr<CastDiscoveryManager> discovery,
                      std::shared_ptr<CastSessionManager> sessions)
        : discovery_(std::move(discovery)), sessions_(std::move(sessions)) {}

    std::vector<CastDevice> devices() const;
    // The device in session now, when there is one (the chooser then offers to stop casting).
    std::optional<CastDevice> connectedDevice() const;
    bool isOpen() const { return open_; }

    // Starts a session with the device of that name; false when it is unknown.
    bool chooseDeviceNamed(const std::string& friendlyName);
    // Stops casting: the session ends and the receiver application stops.
    void stopCasting();
    void cancel();

    // Shows the chooser as the system draws it; closing the chooser takes the sheet down.
    void presentSheet();
    const std::weak_ptr<UISystemSheet>& sheet() const { return sheet_; }

    void didStartSession(CastSessionManager&, const Session&) override { _updateSheet(); }
    void didEndSession(CastSessionManager&, const Session&,
                       const std::optional<NSError>&) override {
        _updateSheet();
    }
    void didUpdateDevice(CastSessionManager&, const Session&, const CastDevice&) override {
        _updateSheet();
    }
    void didUpdateDeviceList() override { _updateSheet(); }

  private:
    std::shared_ptr<CastDiscoveryManager> discovery_;
    std::shared_ptr<CastSessionManager> sessions_;
    bool open_ = true;
    std::weak_ptr<UISystemSheet> sheet_;

    bool _close();
    // What the sheet shows now: its title and choices.
    std::pair<std::string, std::vector<UISystemSheetChoice>> _sheetContent();
    void _updateSheet();
};

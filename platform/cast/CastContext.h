#pragma once

#include <functional>
#include <memory>
#include <string>

class CastDeviceChooser;
class CastDiscoveryManager;
class CastSessionManager;

struct CastOptions {
    // The receiver application sessions launch; a receiver running another one refuses them.
    std::string receiverApplicationID;
};

// The cast library's one context: set up once at launch with the options, it owns discovery
// (started at once) and the session manager.
class CastContext {
  public:
    using DeviceChooserPresenter = std::function<void(std::shared_ptr<CastDeviceChooser>)>;

    static void setSharedInstanceWithOptions(const CastOptions& options);
    static bool isSharedInstanceSet();
    // Using the context before it is set up is a programming error (std::logic_error).
    static CastContext& sharedInstance();

    explicit CastContext(CastOptions options);

    const CastOptions& options() const { return options_; }
    const std::shared_ptr<CastDiscoveryManager>& discoveryManager() const { return discovery_; }
    const std::shared_ptr<CastSessionManager>& sessionManager() const { return sessions_; }

    // The system's device chooser (the cast button opens it), in place of one still open. The
    // presenter, when set, is handed each chooser, else the chooser shows as the system's sheet;
    // either way it stays presented until it is answered.
    void presentDeviceChooser();
    const std::shared_ptr<CastDeviceChooser>& presentedDeviceChooser() const { return chooser_; }
    void setDeviceChooserPresenter(DeviceChooserPresenter presenter) {
        presenter_ = std::move(presenter);
    }
    void _deviceChooserDidClose(const CastDeviceChooser* chooser);

  private:
    CastOptions options_;
    std::shared_ptr<CastDiscoveryManager> discovery_;
    std::shared_ptr<CastSessionManager> sessions_;
    std::shared_ptr<CastDeviceChooser> chooser_;
    DeviceChooserPresenter presenter_;
};

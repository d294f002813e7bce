#pragma once

#include <string>

// The advertising identifier (the device's identity for ad services): a UUID made once per
// install and kept in the user defaults; all zeros while ad tracking is limited.
class ASIdentifierManager {
  public:
    static ASIdentifierManager& sharedManager();

    // The identifier's UUID text.
    std::string advertisingIdentifier() const;
    bool isAdvertisingTrackingEnabled() const { return trackingEnabled_; }
    // The system setting (tests and the host).
    void setAdvertisingTrackingEnabled(bool enabled) { trackingEnabled_ = enabled; }

  private:
    bool trackingEnabled_ = true;
};

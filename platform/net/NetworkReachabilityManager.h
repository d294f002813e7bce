#pragma once

#include <functional>
#include <memory>

enum class NetworkReachabilityStatus {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

// Posted on the default notification centre while monitoring, each time the status is set (also to
// the status it already had); the user info holds the status's number under the status item key.
inline constexpr const char* NetworkReachabilityDidChangeNotification =
    "LumoraNetworkReachabilityDidChangeNotification";
inline constexpr const char* NetworkReachabilityNotificationStatusItem =
    "LumoraNetworkReachabilityNotificationStatusItem";

// Whether the device can reach the network. The network here is simulated: the host and tests set
// the status, which starts as reachable via Wi-Fi. The HTTP client fails every request with
// "not connected" while the status is NotReachable.
class NetworkReachabilityManager : public std::enable_shared_from_this<NetworkReachabilityManager> {
  public:
    using StatusBlock = std::function<void(NetworkReachabilityStatus)>;

    static NetworkReachabilityManager& sharedManager();
    // Back to a fresh manager (reachable, not monitoring, no block) between tests.
    static void resetSharedManager();

    NetworkReachabilityStatus networkReachabilityStatus() const { return status_; }
    bool isReachable() const { return isReachableViaWWAN() || isReachableViaWiFi(); }
    bool isReachableViaWWAN() const {
        return status_ == NetworkReachabilityStatus::ReachableViaWWAN;
    }
    bool isReachableViaWiFi() const {
        return status_ == NetworkReachabilityStatus::ReachableViaWiFi;
    }

    // Monitoring reports the current status on a later turn, then every status that is set.
    void startMonitoring();
    void stopMonitoring() { monitoring_ = false; }
    bool isMonitoring() const { return monitoring_; }
    // Called on the main loop with each status reported, before the notification is posted.
    void setReachabilityStatusChangeBlock(StatusBlock block) { block_ = std::move(block); }

    // Switches the simulated network.
    void setStatus(NetworkReachabilityStatus status);
    // Reachable via Wi-Fi, or not reachable.
    void setReachable(bool reachable);

  private:
    NetworkReachabilityManager() = default;
    void _report();

    NetworkReachabilityStatus status_ = NetworkReachabilityStatus::ReachableViaWiFi;
    bool monitoring_ = false;
    StatusBlock block_;
};

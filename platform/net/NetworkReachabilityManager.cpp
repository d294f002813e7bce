/*
 * Runs one process-wide, simulated reachability state. While monitoring is on, it reports each
 * status that is set to a block and to a notification. startMonitoring posts the first report to
 * the main run loop, setStatus reports synchronously, and _report does the delivery for both.
 */
#include "platform/net/NetworkReachabilityManager.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"

NetworkReachabilityManager& NetworkReachabilityManager::sharedManager() {
    // Made first, so that they outlive the manager at exit.
    RunLoop::main();
    NSNotificationCenter::defaultCenter();
    return *SharedInstance<NetworkReachabilityManager>::get([] {
        return std::shared_ptr<NetworkReachabilityManager>(new NetworkReachabilityManager());
    });
}

void NetworkReachabilityManager::resetSharedManager() {
    SharedInstance<NetworkReachabilityManager>::reset();
}

void NetworkReachabilityManager::startMonitoring() {
    monitoring_ = true;
    // The weak capture lets a reset between posting and running drop the report. The flag check
    // lets stopMonitoring cancel a report that is still pending.
    RunLoop::main().post([weakSelf = weak_from_this()] {
        if (auto self = weakSelf.lock(); self && self->monitoring_) {
            self->_report();
        }
    });
}

void NetworkReachabilityManager::setStatus(NetworkReachabilityStatus status) {
    status_ = status;
    if (monitoring_) {
        _report();
    }
}

void NetworkReachabilityManager::setReachable(bool reachable) {
    setStatus(reachable ? NetworkReachabilityStatus::ReachableViaWiFi
                        : NetworkReachabilityStatus::NotReachable);
}

void NetworkReachabilityManager::_report() {
    // The block or an observer may reset the shared manager.
    auto self = shared_from_this();
    const auto status = status_;
    // The block is copied so that replacing it from inside the call does not destroy the function
    // while it runs.
    if (auto block = block_) {
        block(status);
    }
    NSNotificationCenter::defaultCenter().postNotificationName(
        NetworkReachabilityDidChangeNotification, nullptr,
        {{NetworkReachabilityNotificationStatusItem, static_cast<int>(status)}});
}

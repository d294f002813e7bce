/*
 * Tests the shared reachability manager through two recorders: its change block and an observer of
 * its change notification. The fixture installs both in its constructor, so each test starts with
 * empty records and compares what the manager reported against the run loop's turns.
 * startMonitoring delivers the current status only on a later turn of the main run loop. After
 * that, each status set while monitoring is delivered immediately. Stopping before that turn drops
 * the pending report and silences later changes.
 */
#include "platform/net/NetworkReachabilityManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace {

using Status = NetworkReachabilityStatus;

class NetworkReachabilityManagerTest : public testing::Test {
  protected:
    NetworkReachabilityManagerTest() {
        // Both recorders append in delivery order, so comparing the two vectors shows the block
        // and the notification report the same sequence.
        manager().setReachabilityStatusChangeBlock(
            [this](Status status) { blockStatuses.push_back(status); });
        observation = NSNotificationCenter::defaultCenter().observe(
            NetworkReachabilityDidChangeNotification, nullptr,
            [this](const NSNotification& notification) {
                // The notification carries the status as an int under the status item key, so it
                // is cast back to the enum here.
                notifiedStatuses.push_back(static_cast<Status>(
                    notification.userInfo[NetworkReachabilityNotificationStatusItem].get<int>()));
            });
    }

    static NetworkReachabilityManager& manager() {
        return NetworkReachabilityManager::sharedManager();
    }

    std::vector<Status> blockStatuses;
    std::vector<Status> notifiedStatuses;
    NSNotificationCenter::Observation observation;
};

TEST_F(NetworkReachabilityManagerTest, TheNetworkStartsReachableViaWiFi) {
    EXPECT_EQ(manager().networkReachabilityStatus(), Status::ReachableViaWiFi);
    EXPECT_TRUE(manager().isReachable());
    EXPECT_TRUE(manager().isReachableViaWiFi());
    EXPECT_FALSE(manager().isReachableViaWWAN());
}

TEST_F(NetworkReachabilityManagerTest, MonitoringReportsTheCurrentStatusOnALaterTurn) {
    manager().startMonitoring();
    // Nothing is delivered synchronously by startMonitoring; the first report waits for the run
    // loop to be drained.
    EXPECT_TRUE(notifiedStatuses.empty());
    RunLoop::main().drain();
    EXPECT_EQ(blockStatuses, std::vector<Status>{Status::ReachableViaWiFi});
    EXPECT_EQ(notifiedStatuses, std::vector<Status>{Status::ReachableViaWiFi});
}

TEST_F(NetworkReachabilityManagerTest, WhileMonitoringEverySetStatusIsReportedAtOnce) {
    manager().startMonitoring();
    RunLoop::main().drain();
    manager().setReachable(false);
    // Setting the same value twice is reported twice: repeated statuses are not collapsed.
    manager().setReachable(false);
    // No drain follows these calls, so all three reports must arrive synchronously, inside the
    // setters.
    manager().setStatus(Status::ReachableViaWWAN);
    const std::vector<Status> expected{Status::ReachableViaWiFi, Status::NotReachable,
                                       Status::NotReachable, Status::ReachableViaWWAN};
    EXPECT_EQ(blockStatuses, expected);
    EXPECT_EQ(notifiedStatuses, expected);
    EXPECT_TRUE(manager().isReachableViaWWAN());
}

TEST_F(NetworkReachabilityManagerTest, WithoutMonitoringTheStatusChangesSilently) {
    manager().setReachable(false);
    // Stopping before the drain means the report queued by startMonitoring never arrives, and the
    // later setReachable(true) changes the status without any report.
    manager().startMonitoring();
    manager().stopMonitoring();
    RunLoop::main().drain();
    manager().setReachable(true);
    EXPECT_TRUE(manager().isReachable());
    EXPECT_TRUE(blockStatuses.empty());
    EXPECT_TRUE(notifiedStatuses.empty());
}

}  // namespace

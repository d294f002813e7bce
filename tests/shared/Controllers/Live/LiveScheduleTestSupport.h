/*
 * Shared helpers for the live schedule tests. They build broadcasts and channels from epoch
 * seconds, record every broadcast-change notification with the clock reading when it was posted,
 * and check a schedule timer's fire date. BroadcastChanges registers with the default notification
 * center when constructed and removes itself when destroyed, so it records only while it lives.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"
#include "shared/Models/QVLiveChannel.h"

namespace lumora::test {

constexpr double kTen = 1456826400;  // 2016-03-01T10:00:00Z
constexpr double kMinute = 60;
constexpr double kHour = 3600;

// start and end are seconds since the epoch, so makeBroadcast(kTen, kTen + kHour) spans the hour
// from kTen.
inline std::shared_ptr<QVLiveBroadcast> makeBroadcast(double start, double end,
                                                      bool promoted = false) {
    auto broadcast = std::make_shared<QVLiveBroadcast>();
    broadcast->startDate = NSDate(start);
    broadcast->endDate = NSDate(end);
    broadcast->isPromoted = promoted;
    return broadcast;
}

inline std::shared_ptr<QVLiveChannel> makeChannel(
    std::vector<std::shared_ptr<QVLiveBroadcast>> broadcasts) {
    auto channel = std::make_shared<QVLiveChannel>();
    channel->broadcasts = std::move(broadcasts);
    return channel;
}

// Every QVLiveBroadcastDidChangeNotification posted while it lives, with the time of the post.
class BroadcastChanges {
  public:
    struct Change {
        // The object the notification was posted with; nullptr when nothing is on air.
        std::shared_ptr<void> broadcast;
        double at;
    };

    BroadcastChanges() {
        token_ = NSNotificationCenter::defaultCenter().addObserverForName(
            QVLiveBroadcastDidChangeNotification, nullptr, [this](const NSNotification& posted) {
                // Change notifications are expected to carry no userInfo; any other value fails
                // the running test.
                EXPECT_TRUE(posted.userInfo.is_null());
                // Reads Clock::current(), so under a manual clock the time shows how far the test
                // has advanced it.
                changes.push_back({posted.object, Clock::current().now()});
            });
    }
    ~BroadcastChanges() { NSNotificationCenter::defaultCenter().removeObserver(token_); }
    // Copies are disabled because the observer callback captures this, and a copy's destructor
    // would remove the one shared registration.
    BroadcastChanges(const BroadcastChanges&) = delete;
    BroadcastChanges& operator=(const BroadcastChanges&) = delete;

    // The broadcasts posted, in order (nullptr for "none on air").
    std::vector<void*> broadcasts() const {
        std::vector<void*> posted;
        for (const auto& change : changes) {
            posted.push_back(change.broadcast.get());
        }
        return posted;
    }

    std::vector<Change> changes;

  private:
    std::shared_ptr<NSNotificationObserverToken> token_;
};

// The timer fires at `date` or a moment after it (a broadcast is on air up to its very end).
inline void expectTimerAt(const std::shared_ptr<NSTimer>& timer, double date) {
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isValid());
    EXPECT_GE(timer->fireDate().timeIntervalSince1970(), date);
    // The fire date must fall in a one-millisecond window starting at date.
    EXPECT_LT(timer->fireDate().timeIntervalSince1970(), date + 0.001);
}

}  // namespace lumora::test

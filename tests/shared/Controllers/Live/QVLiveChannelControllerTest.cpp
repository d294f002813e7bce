#include "shared/Controllers/Live/QVLiveChannelController.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "tests/shared/Controllers/Live/LiveScheduleTestSupport.h"

namespace {

using namespace lumora::test;

class QVLiveChannelControllerTest : public testing::Test {
  protected:
    void TearDown() override {
        for (const auto& controller : controllers_) {
            controller->cancelUpdates();
        }
    }

    std::shared_ptr<QVLiveChannelController> watch(std::shared_ptr<QVLiveChannel> channel) {
        controllers_.push_back(QVLiveChannelController::make(std::move(channel)));
        return controllers_.back();
    }

    ManualClockScope time{kTen};
    BroadcastChanges changes;
    const std::shared_ptr<QVLiveBroadcast> tenToEleven = makeBroadcast(kTen, kTen + kHour);
    const std::shared_ptr<QVLiveBroadcast> elevenToTwelve =
        makeBroadcast(kTen + kHour, kTen + 2 * kHour);

  private:
    std::vector<std::shared_ptr<QVLiveChannelController>> controllers_;
};

TEST_F(QVLiveChannelControllerTest, PostsTheBroadcastOnAirAtOnceAndWaitsForTheNextChange) {
    const struct {
        const char* name;
        double now;
        std::shared_ptr<QVLiveBroadcast> onAir;
        std::optional<double> nextChange;
    } cases[] = {
        {"09:00, before the first", kTen - kHour, nullptr, kTen},
        {"10:00, the first starts", kTen, tenToEleven, kTen + kHour},
        {"10:30", kTen + 30 * kMinute, tenToEleven, kTen + kHour},
        {"11:00, the first still on air", kTen + kHour, tenToEleven, kTen + kHour},
        {"11:30", kTen + 90 * kMinute, elevenToTwelve, kTen + 2 * kHour},
        {"12:00, the last still on air", kTen + 2 * kHour, elevenToTwelve, kTen + 2 * kHour},
        {"12:01, all over", kTen + 2 * kHour + kMinute, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        time.clock().set(c.now);
        changes.changes.clear();
        const auto controller = watch(makeChannel({tenToEleven, elevenToTwelve}));
        EXPECT_EQ(changes.broadcasts(), std::vector<void*>{c.onAir.get()});
        if (c.nextChange) {
            expectTimerAt(controller->liveScheduleTimer(), *c.nextChange);
        } else {
            EXPECT_EQ(controller->liveScheduleTimer(), nullptr);
        }
        controller->cancelUpdates();
    }
}

TEST_F(QVLiveChannelControllerTest, FollowsTheScheduleThroughEachChangeUntilNothingIsLeft) {
    time.clock().set(kTen - kHour);
    const auto controller = watch(makeChannel({tenToEleven, elevenToTwelve}));

    time.advance(2 * kHour);  // to 11:00: the first is on air up to its very end
    EXPECT_EQ(changes.broadcasts(), (std::vector<void*>{nullptr, tenToEleven.get()}));
    EXPECT_EQ(changes.changes[1].at, kTen);
    expectTimerAt(controller->liveScheduleTimer(), kTen + kHour);

    time.advance(1);
    ASSERT_EQ(changes.changes.size(), 3u);
    EXPECT_EQ(changes.changes[2].broadcast.get(), elevenToTwelve.get());
    EXPECT_LT(changes.changes[2].at, kTen + kHour + 0.001);
    expectTimerAt(controller->liveScheduleTimer(), kTen + 2 * kHour);

    time.advance(3 * kHour);
    ASSERT_EQ(changes.changes.size(), 4u);
    EXPECT_EQ(changes.changes[3].broadcast, nullptr);
    EXPECT_LT(changes.changes[3].at, kTen + 2 * kHour + 0.001);
    EXPECT_EQ(controller->liveScheduleTimer(), nullptr);
}

TEST_F(QVLiveChannelControllerTest, AChannelWithoutBroadcastsPostsNoneAndSetsNoTimer) {
    const auto controller = watch(makeChannel({}));
    EXPECT_EQ(changes.broadcasts(), std::vector<void*>{nullptr});
    EXPECT_EQ(controller->liveScheduleTimer(), nullptr);
    time.advance(24 * kHour);
    EXPECT_EQ(changes.changes.size(), 1u);
}

TEST_F(QVLiveChannelControllerTest, ACancelledControllerPostsNothingMore) {
    const auto controller = watch(makeChannel({tenToEleven, elevenToTwelve}));
    const auto timer = controller->liveScheduleTimer();
    controller->cancelUpdates();
    EXPECT_EQ(controller->liveScheduleTimer(), nullptr);
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(RunLoop::main().isScheduled("live schedule"));
    time.advance(3 * kHour);
    EXPECT_EQ(changes.changes.size(), 1u);
}

TEST_F(QVLiveChannelControllerTest, AReleasedControllerTakesItsTimerWithIt) {
    auto controller = QVLiveChannelController::make(makeChannel({tenToEleven, elevenToTwelve}));
    const auto timer = controller->liveScheduleTimer();
    const std::weak_ptr<QVLiveChannelController> released = controller;
    controller.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(RunLoop::main().isScheduled("live schedule"));
    time.advance(3 * kHour);
    EXPECT_EQ(changes.broadcasts(), std::vector<void*>{tenToEleven.get()});
}

}  // namespace

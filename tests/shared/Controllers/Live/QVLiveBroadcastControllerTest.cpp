/*
 * Tests the controller that loads a programme guide through a loader it is given, keeps one
 * channel controller per channel, and posts the broadcast on air in each. The fixture's loader
 * hands out queued promises in order. reloadWith queues an answer, calls reload and drains the
 * main run loop so the answer is handled before the test checks anything. Time runs on a manual
 * clock set thirty minutes after kTen, and advancing it fires the schedule timers.
 * BroadcastChanges records every post along the way.
 */
#include "shared/Controllers/Live/QVLiveBroadcastController.h"

#include <deque>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "tests/shared/Controllers/Live/LiveScheduleTestSupport.h"
#include "tests/shared/Models/ModelFixtures.h"

namespace {

using Guide = std::shared_ptr<QVLiveProgrammeGuide>;

Guide makeGuide(std::vector<std::shared_ptr<QVLiveChannel>> channels) {
    auto guide = std::make_shared<QVLiveProgrammeGuide>();
    guide->channels = std::move(channels);
    return guide;
}

class QVLiveBroadcastControllerTest : public testing::Test {
  protected:
    void TearDown() override {
        // The controller is dropped first, then the main run loop is reset so no queued work or
        // timer carries into the next test.
        controller.reset();
        RunLoop::main().reset();
    }

    // Reloads and lets the guide arrive.
    void reloadWith(Promise<Guide> answer) {
        answers_.push_back(std::move(answer));
        controller->reload();
        RunLoop::main().drain();
    }
    void reloadWith(Guide guide) { reloadWith(Promise<Guide>::fulfilled(std::move(guide))); }

    // Members are built in declaration order, so the manual clock and the recorder exist before
    // the controller and see everything it does.
    ManualClockScope time{kTen + 30 * kMinute};
    BroadcastChanges changes;
    std::shared_ptr<QVLiveBroadcastController> controller =
        std::make_shared<QVLiveBroadcastController>([this] {
            // Being called with nothing queued fails the test; a rejected promise is returned so
            // the controller still gets an answer.
            EXPECT_FALSE(answers_.empty());
            auto answer = answers_.empty() ? Promise<Guide>::rejected(NSError::errorWithDomain(
                                                 "QVLiveBroadcastControllerTest", 1))
                                           : answers_.front();
            if (!answers_.empty()) {
                answers_.pop_front();
            }
            return answer;
        });

  private:
    std::deque<Promise<Guide>> answers_;
};

TEST_F(QVLiveBroadcastControllerTest, StartsEmpty) {
    EXPECT_TRUE(controller->liveChannelControllers().empty());
    EXPECT_EQ(controller->programmeGuide(), nullptr);
    EXPECT_EQ(controller->activePromotedBroadcast(), nullptr);
}

TEST_F(QVLiveBroadcastControllerTest, AReloadWatchesEachChannelAndPostsOnceForEachInGuideOrder) {
    const auto guide = mapFixture<QVLiveProgrammeGuide>("live-epg.json");
    ASSERT_TRUE(guide && guide->channels.size() == 2);
    // A pending promise shows that nothing is posted, and no guide is taken, until the answer
    // resolves.
    auto [answer, resolver] = Promise<Guide>::pending();
    reloadWith(answer);
    EXPECT_TRUE(changes.changes.empty());

    resolver.fulfill(guide);
    RunLoop::main().drain();
    const auto& news = guide->channels[0]->broadcasts[0];
    // One post per channel, in guide order: the fixture's first channel has a broadcast on air at
    // kTen + 30 minutes and the second has none.
    EXPECT_EQ(changes.broadcasts(), (std::vector<void*>{news.get(), nullptr}));
    EXPECT_EQ(controller->programmeGuide(), guide);
    const auto& watched = controller->liveChannelControllers();
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(watched[0]->liveChannel(), guide->channels[0]);
    EXPECT_EQ(watched[1]->liveChannel(), guide->channels[1]);
    // The first channel's timer is set for when its current broadcast ends, kTen + kHour; the
    // second channel has no timer.
    expectTimerAt(watched[0]->liveScheduleTimer(), kTen + kHour);
    EXPECT_EQ(watched[1]->liveScheduleTimer(), nullptr);

    changes.changes.clear();
    // Reloading the same guide posts the same pair again.
    reloadWith(guide);
    EXPECT_EQ(changes.broadcasts(), (std::vector<void*>{news.get(), nullptr}));
}

TEST_F(QVLiveBroadcastControllerTest, ThePromotedBroadcastOnAirComesFromTheFirstChannelThatHasOne) {
    const auto promotedOnAir = makeBroadcast(kTen, kTen + kHour, true);
    const auto otherPromotedOnAir = makeBroadcast(kTen, kTen + 2 * kHour, true);
    const auto plainOnAir = makeBroadcast(kTen, kTen + kHour);
    const auto promotedLater = makeBroadcast(kTen + kHour, kTen + 2 * kHour, true);
    const struct {
        const char* name;
        std::vector<std::shared_ptr<QVLiveChannel>> channels;
        std::shared_ptr<QVLiveBroadcast> expected;
    } cases[] = {
        {"two promoted on air",
         {makeChannel({promotedOnAir}), makeChannel({otherPromotedOnAir})},
         promotedOnAir},
        {"the first channel's is not promoted",
         {makeChannel({plainOnAir}), makeChannel({}), makeChannel({otherPromotedOnAir})},
         otherPromotedOnAir},
        {"promoted but not yet on air", {makeChannel({plainOnAir, promotedLater})}, nullptr},
        {"no channels", {}, nullptr},
    };
    // All cases reload one controller, so each case also checks that a reload replaces the
    // previous guide's answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reloadWith(makeGuide(c.channels));
        EXPECT_EQ(controller->activePromotedBroadcast(), c.expected);
    }
}

TEST_F(QVLiveBroadcastControllerTest, ASecondReloadRetiresEveryControllerOfTheFirst) {
    const auto tenToEleven = makeBroadcast(kTen, kTen + kHour);
    reloadWith(makeGuide({makeChannel({tenToEleven, makeBroadcast(kTen + kHour, kTen + 2 * kHour)}),
                          makeChannel({makeBroadcast(kTen + kHour, kTen + 3 * kHour)})}));
    // Weak pointers, so the test holds nothing that would keep the first guide's controllers
    // alive.
    std::vector<std::weak_ptr<QVLiveChannelController>> first;
    // The timers are held strongly so their validity can still be checked after their controllers
    // are gone.
    std::vector<std::shared_ptr<NSTimer>> firstTimers;
    for (const auto& watched : controller->liveChannelControllers()) {
        first.push_back(watched);
        firstTimers.push_back(watched->liveScheduleTimer());
    }

    const auto tenToQuarterToEleven = makeBroadcast(kTen, kTen + 45 * kMinute);
    const auto replacement = makeGuide({makeChannel({tenToQuarterToEleven})});
    changes.changes.clear();
    reloadWith(replacement);
    EXPECT_EQ(changes.broadcasts(), std::vector<void*>{tenToQuarterToEleven.get()});
    for (std::size_t index = 0; index < first.size(); ++index) {
        EXPECT_TRUE(first[index].expired()) << index;
        EXPECT_FALSE(firstTimers[index]->isValid()) << index;
    }
    ASSERT_EQ(controller->liveChannelControllers().size(), 1u);
    EXPECT_EQ(controller->programmeGuide(), replacement);

    // The 45-minute broadcast ends at kTen + 45 minutes, which gives one nullptr post. The first
    // guide's timers, now invalid, add nothing.
    time.advance(4 * kHour);
    EXPECT_EQ(changes.broadcasts(), (std::vector<void*>{tenToQuarterToEleven.get(), nullptr}));
}

TEST_F(QVLiveBroadcastControllerTest, AFailedReloadKeepsTheEarlierGuideAndTimers) {
    const auto elevenToTwelve = makeBroadcast(kTen + kHour, kTen + 2 * kHour);
    const auto guide =
        makeGuide({makeChannel({makeBroadcast(kTen, kTen + kHour), elevenToTwelve})});
    reloadWith(guide);
    const auto watched = controller->liveChannelControllers();
    const auto timer = watched[0]->liveScheduleTimer();

    changes.changes.clear();
    // Neither a rejection nor a success without a guide may change the guide, the channel
    // controllers or their timers.
    const std::pair<const char*, Promise<Guide>> failures[] = {
        {"rejected",
         Promise<Guide>::rejected(NSError::errorWithDomain("QVContentServiceErrorDomain", 3000))},
        {"fulfilled without a guide", Promise<Guide>::fulfilled(nullptr)},
    };
    for (const auto& [name, failure] : failures) {
        reloadWith(failure);
        EXPECT_TRUE(changes.changes.empty()) << name;
        EXPECT_EQ(controller->programmeGuide(), guide) << name;
        EXPECT_EQ(controller->liveChannelControllers(), watched) << name;
        EXPECT_EQ(watched[0]->liveScheduleTimer(), timer) << name;
    }

    // Starting from kTen + 30 minutes, 31 minutes passes kTen + kHour, where the kept timer fires
    // and posts elevenToTwelve.
    time.advance(31 * kMinute);
    EXPECT_EQ(changes.broadcasts(), std::vector<void*>{elevenToTwelve.get()});
}

TEST_F(QVLiveBroadcastControllerTest, TheChannelsFallSilentWhenTheControllerGoesAway) {
    reloadWith(makeGuide({makeChannel({makeBroadcast(kTen, kTen + kHour)})}));
    const std::weak_ptr<QVLiveChannelController> watched = controller->liveChannelControllers()[0];
    // Dropping the test's only reference must release the channel controllers, so nothing posts
    // even after the broadcast's end.
    controller.reset();
    EXPECT_TRUE(watched.expired());
    changes.changes.clear();
    time.advance(2 * kHour);
    EXPECT_TRUE(changes.changes.empty());
}

}  // namespace

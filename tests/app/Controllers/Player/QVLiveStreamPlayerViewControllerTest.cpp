/*
 * Tests the live stream player presented over a plain root controller in a 568 by 320 window,
 * playing the local media server's live HLS stream. broadcast() builds a QVLiveBroadcast with a
 * fixed rendition and an optional title and channel. present() presents the player, finishes media
 * transfers and runs the clock one second so that playback and analytics have happened. The tests
 * check playback, landscape-only orientation, the idle timer, one play event and one page view per
 * appearance, and that the stream's end closes the player, which no longer reacts to its item once
 * released.
 */
#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

// The live player on the devserver's live channel, presented as the live list and the home
// screen present it.
class QVLiveStreamPlayerViewControllerTest : public ScreenTest {
  protected:
    QVLiveStreamPlayerViewControllerTest() {
        startMedia();
        window->setFrame({{0, 0}, {568, 320}});
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Resetting the shared application keeps values such as idleTimerDisabled from leaking into
    // the next test.
    ~QVLiveStreamPlayerViewControllerTest() override { UIApplication::resetSharedApplication(); }

    std::shared_ptr<QVLiveBroadcast> broadcast(std::optional<std::string> title,
                                               std::optional<std::string> channel) const {
        auto broadcast = std::make_shared<QVLiveBroadcast>();
        broadcast->title = std::move(title);
        broadcast->channelName = std::move(channel);
        broadcast->liveStreamRendition = std::make_shared<QVVideoCloudRendition>();
        broadcast->liveStreamRendition->brightcoveId = "5900001";
        broadcast->liveStreamRendition->hlsUrl = mediaURL("live/vela-one/master.m3u8");
        return broadcast;
    }

    std::shared_ptr<QVLiveStreamPlayerViewController> present(
        std::shared_ptr<QVLiveBroadcast> broadcast) {
        auto live = std::make_shared<QVLiveStreamPlayerViewController>(std::move(broadcast));
        root->presentViewController(live, true);
        finishTransfers();
        advance(1);
        return live;
    }

    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
};

TEST_F(QVLiveStreamPlayerViewControllerTest, PlaysTheChannelAndReportsThePlayOnEachAppearance) {
    // A titled broadcast, and one with neither title nor channel. The missing values are sent as
    // empty strings.
    const struct {
        std::optional<std::string> title, channel;
        std::string sentTitle, sentChannel;
    } cases[] = {{"Night Ward", "Vela One", "Night Ward", "Vela One"},
                 {std::nullopt, std::nullopt, "", ""}};
    for (const auto& test : cases) {
        // The count is taken before each presentation, so every appearance must add exactly one
        // event.
        const auto before = EventPipeline::sharedPipeline()->recorded().size();
        const auto live = present(broadcast(test.title, test.channel));
        // The idle timer is off while the player is up and back on after it is dismissed.
        EXPECT_TRUE(UIApplication::sharedApplication().idleTimerDisabled);
        EXPECT_GT(live->player()->rate(), 0);
        EXPECT_EQ(live->supportedInterfaceOrientations(), UIInterfaceOrientationMaskLandscape);

        const auto events = EventPipeline::sharedPipeline()->recorded();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back()["event"], "live-stream-play");
        const auto& properties = events.back()["properties"];
        EXPECT_EQ(properties["brightcove-id"], "5900001");
        EXPECT_EQ(properties["live-stream-show"], test.sentTitle);
        EXPECT_EQ(properties["tv-channel"], test.sentChannel);
        const auto pages = AudienceTracker::sharedTracker()->recorded();
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back()["page"], "livestream-page");
        EXPECT_EQ(pages.back()["pageAttributes"]["live-stream-play_live-stream-show"],
                  test.sentTitle);

        live->dismissViewControllerAnimated(true, nullptr);
        // 0.4 seconds covers the animated dismissal.
        advance(0.4);
        EXPECT_FALSE(UIApplication::sharedApplication().idleTimerDisabled);
    }
}

TEST_F(QVLiveStreamPlayerViewControllerTest, TheEndOfTheStreamClosesThePlayer) {
    auto live = present(broadcast("Night Ward", "Vela One"));
    const auto item = live->player()->currentItem();
    // Posted with the player's current item as the object, as if the stream had reached its end.
    NSNotificationCenter::defaultCenter().postNotificationName(
        AVPlayerItemDidPlayToEndTimeNotification, item);
    advance(0.4);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // Released, the player no longer hears its item.
    const std::weak_ptr<QVLiveStreamPlayerViewController> gone = live;
    live.reset();
    EXPECT_TRUE(gone.expired());
    // Posting again after the release must not reach the freed player.
    NSNotificationCenter::defaultCenter().postNotificationName(
        AVPlayerItemDidPlayToEndTimeNotification, item);
}

}  // namespace
}  // namespace lumora::test

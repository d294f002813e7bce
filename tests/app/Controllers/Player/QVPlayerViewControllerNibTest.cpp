#include "app/Controllers/Player/QVPlayerViewController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "tests/app/Controllers/Player/TestEpisode.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

// The player's views as its nib makes them, on each picture device in landscape.
class QVPlayerViewControllerNibTest : public PicturesTest {
  protected:
    QVPlayerViewControllerNibTest() { startMedia(); }
    ~QVPlayerViewControllerNibTest() override { UIApplication::resetSharedApplication(); }

    std::shared_ptr<QVPlayerViewController> open() {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = testEpisode(*this, {.show = true});
        auto player = std::make_shared<QVPlayerViewController>(request, std::nullopt);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        finishTransfers();
        return player;
    }
};

// Each outlet holds the view of its own name: a nib that swaps two (the times, the skips) would
// put the wrong text or action in the viewer's hand.
TEST_P(QVPlayerViewControllerNibTest, EveryOutletHoldsTheViewOfItsName) {
    const auto player = open();
    const std::vector<std::pair<const char*, std::shared_ptr<UIView>>> outlets = {
        {"videoPlaybackView", player->videoPlaybackView},
        {"adControlsOverlayView", player->adControlsOverlayView},
        {"adPlaybackStatusBarUnderlayView", player->adPlaybackStatusBarUnderlayView},
        {"bufferingView", player->bufferingView},
        {"loadingAnimationView", player->loadingAnimationView},
        {"externalPlaybackLabel", player->externalPlaybackLabel},
        {"bottomContainerBar", player->bottomContainerBar},
        {"videoControlsView", player->videoControlsView},
        {"exitFullscreenButton", player->exitFullscreenButton},
        {"rewindButton", player->rewindButton},
        {"playPauseButton", player->playPauseButton},
        {"fastForwardButton", player->fastForwardButton},
        {"elapsedTimeLabel", player->elapsedTimeLabel},
        {"progressSlider", player->progressSlider},
        {"durationLabel", player->durationLabel},
        {"adCountLabel", player->adCountLabel},
        {"airplayContainerView", player->airplayContainerView},
        {"castButtonView", player->castButtonView},
        {"castClickthroughButton", player->castClickthroughButton},
        {"upNextContainerView", player->upNextContainerView},
        {"errorView", player->errorView},
        {"errorMessageLabel", player->errorMessageLabel},
        {"errorIconView", player->errorIconView},
    };
    for (const auto& [name, view] : outlets) {
        ASSERT_TRUE(view) << name;
        EXPECT_EQ(view->accessibilityIdentifier, name);
        EXPECT_EQ(view->window(), window) << name << " is on the screen";
    }
    EXPECT_TRUE(player->bottomBarLeadingConstraint);
    EXPECT_TRUE(player->closeButtonWidthConstraint);
    EXPECT_TRUE(player->castButtonWidthConstraint);
}

// Close at the style table's indent and width, then the controls in one row centred on the bar:
// the skips around Play, the elapsed time, the slider taking what the rest leave, the duration,
// AirPlay and the cast button, 8 points from the end. The ad count spans the times and the
// slider. Nothing the layout cannot hold is logged.
TEST_P(QVPlayerViewControllerNibTest, TheBarHoldsItsControlsInOneRow) {
    const LogCapture log;
    const auto player = open();
    window->layoutIfNeeded();
    const auto& bar = *player->bottomContainerBar;
    const auto inBar = [&](const UIView& view) {
        return view.convertRectToView(view.bounds(), &bar);
    };
    const CGRect close = inBar(*player->exitFullscreenButton);
    EXPECT_EQ(close.origin.x, QVStyleHelper::playerControlsLeadingIndent());
    EXPECT_EQ(close.size.width, QVStyleHelper::playerControlsCloseButtonWidth());

    const std::vector<std::shared_ptr<UIView>> row = {
        player->exitFullscreenButton, player->rewindButton,         player->playPauseButton,
        player->fastForwardButton,    player->elapsedTimeLabel,     player->progressSlider,
        player->durationLabel,        player->airplayContainerView, player->castButtonView};
    for (std::size_t index = 0; index < row.size(); ++index) {
        const CGRect frame = inBar(*row[index]);
        const std::string name = row[index]->accessibilityIdentifier;
        EXPECT_EQ(CGRectGetMidY(frame), CGRectGetMidY(bar.bounds())) << name;
        EXPECT_EQ(frame.size.height, 44) << name;
        if (index > 0) {
            EXPECT_GE(frame.origin.x, CGRectGetMaxX(inBar(*row[index - 1]))) << name;
        }
    }
    const CGRect slider = inBar(*player->progressSlider);
    EXPECT_GT(slider.size.width, 100);
    EXPECT_EQ(CGRectGetMaxX(inBar(*player->castButtonView)), bar.bounds().size.width - 8);
    const CGRect adCount = inBar(*player->adCountLabel);
    EXPECT_EQ(adCount.origin.x, inBar(*player->elapsedTimeLabel).origin.x);
    EXPECT_EQ(CGRectGetMaxX(adCount), bar.bounds().size.width - 8);
    EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("cannot all hold")));
}

INSTANTIATE_TEST_SUITE_P(Screens, QVPlayerViewControllerNibTest, pictureDevices(true),
                         pictureDeviceName);

}  // namespace
}  // namespace lumora::test

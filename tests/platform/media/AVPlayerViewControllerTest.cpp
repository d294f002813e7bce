/*
 * Shows AVPlayerViewController on a window over a devserver stream and checks when its playback
 * controls show, fade and take touches. present() gives the controller a player, makes it the
 * window's root, lays it out and pumps the network, so the stream has loaded before a test plays.
 * Taps go through views found by accessibility identifier, and play() moves the manual clock that
 * times the fade.
 */
#include "platform/media/AVPlayerViewController.h"

#include <gtest/gtest.h>

#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

// The system player's controls on a short video: they show as it appears, at a tap, and fade
// 3 s into play.
class AVPlayerViewControllerTest : public MediaScenario {
  protected:
    // Hides the window when the test ends so it does not stay visible.
    ~AVPlayerViewControllerTest() override { window->setHidden(true); }

    void present(const std::string& path = "vod/hl-x01/master.m3u8") {
        player = AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithURL(url(path)));
        controller->setPlayer(player);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        pump();
    }

    std::shared_ptr<UIView> view(const std::string& identifier) const {
        return ViewFinder(window).viewWithAccessibilityIdentifier(identifier);
    }
    TapOutcome tap(const std::string& identifier) const {
        return Finger::tapView(*view(identifier));
    }
    TapOutcome tapTheVideo() const {
        const auto bounds = window->bounds();
        // Aims at 80% of the window's height in the middle, the video area, instead of at a named
        // control.
        return Finger::tapAtPoint({bounds.size.width / 2, bounds.size.height * 0.8});
    }
    std::shared_ptr<UIButton> playPauseButton() const {
        return std::dynamic_pointer_cast<UIButton>(view("playPauseButton"));
    }
    // Alpha 1 means shown and 0 faded; tests compare exact values, so a fade must be over when
    // they read.
    float controlsAlpha() const { return view("playbackControlsView")->alpha(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<AVPlayerViewController> controller = std::make_shared<AVPlayerViewController>();
    std::shared_ptr<AVPlayer> player;
};

TEST_F(AVPlayerViewControllerTest, TheControlsShowAsThePlayerAppearsAndFadeThreeSecondsIntoPlay) {
    present();
    player->play();
    play(0.5);
    EXPECT_TRUE(controller->areControlsShown());
    EXPECT_EQ(controlsAlpha(), 1);
    // Selected means the button shows the player as playing.
    EXPECT_TRUE(playPauseButton()->isSelected());
    // 0.5 + 2.4 = 2.9 s of play, still shown; another 0.5 s passes the 3 s mark and they fade.
    play(2.4);
    EXPECT_EQ(controlsAlpha(), 1);
    play(0.5);
    EXPECT_FALSE(controller->areControlsShown());
    EXPECT_EQ(controlsAlpha(), 0);
    // Faded, they take no touches: the finger reaches the video.
    EXPECT_EQ(tap("playPauseButton"), TapOutcome::Transparent);
}

TEST_F(AVPlayerViewControllerTest, ATapShowsThemAndASecondHidesThem) {
    present();
    player->play();
    play(4);
    ASSERT_EQ(controlsAlpha(), 0);
    EXPECT_EQ(tapTheVideo(), TapOutcome::Delivered);
    // 0.4 s lets each show or hide take effect before alpha is read.
    play(0.4);
    EXPECT_EQ(controlsAlpha(), 1);
    EXPECT_EQ(tapTheVideo(), TapOutcome::Delivered);
    play(0.4);
    EXPECT_EQ(controlsAlpha(), 0);
    EXPECT_EQ(tapTheVideo(), TapOutcome::Delivered);
    // The third tap shows them, and after 3.5 s of play they have faded again.
    play(3.5);
    EXPECT_EQ(controlsAlpha(), 0);
}

TEST_F(AVPlayerViewControllerTest, PausedTheControlsStayUntilPlayResumes) {
    present();
    player->play();
    play(1);
    EXPECT_EQ(tap("playPauseButton"), TapOutcome::Delivered);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_FALSE(playPauseButton()->isSelected());
    // Five seconds of clock while paused do not fade them.
    play(5);
    EXPECT_EQ(controlsAlpha(), 1);
    EXPECT_EQ(tap("playPauseButton"), TapOutcome::Delivered);
    EXPECT_EQ(player->rate(), 1);
    // After resuming, the 3 s count starts over: shown at 2.9 s, faded by 3.4 s.
    play(2.9);
    EXPECT_EQ(controlsAlpha(), 1);
    play(0.5);
    EXPECT_EQ(controlsAlpha(), 0);
}

TEST_F(AVPlayerViewControllerTest, AFailedStreamKeepsDoneAndDropsPlayPause) {
    // A channel the server lacks shows an error; the controls stay with play/pause hidden while
    // Done still takes taps.
    present("live/no-such-channel/master.m3u8");
    player->play();
    play(5);
    EXPECT_TRUE(controller->isShowingError());
    EXPECT_TRUE(controller->areControlsShown());
    EXPECT_TRUE(view("playPauseButton")->isHidden());
    EXPECT_EQ(tap("doneButton"), TapOutcome::Delivered);
}

}  // namespace
}  // namespace lumora::test

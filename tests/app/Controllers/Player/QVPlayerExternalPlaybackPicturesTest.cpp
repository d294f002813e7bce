/*
 * Renders the player on each picture device and saves two pictures: up next slid in near the end
 * of the episode, and the player once a cast session has taken over. The fixture starts the media
 * and cast stages and allows casting in the app params before the cast controller is started. open
 * puts a fresh player at a resume time as the window's root and settles its transfers. keep saves
 * the current screen under a player- prefix.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVPlayerCastController.h"
#include "app/Controllers/Player/QVPlayerUpNextPresenter.h"
#include "app/Controllers/Player/QVPlayerViewController.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/SessionManagers/QVContentSessionManager.h"
#include "tests/app/Controllers/Player/TestEpisode.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/cast/CastStage.h"
#include "tests/platform/media/MediaScenario.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {
namespace {

// The player in landscape with up next slid in at the credits, and while it casts; kept as
// pictures when LUMORA_PICTURES_DIR names a folder.
class QVPlayerExternalPlaybackPicturesTest : public PicturesTest {
  protected:
    QVPlayerExternalPlaybackPicturesTest() {
        startMedia();
        startCast();
        auto params = std::make_shared<QVAppParams>();
        params->canCast = true;
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
        QVPlayerCastController::start();
    }
    // The shared application is reset so that what it gathered during one device's run does not
    // reach the next.
    ~QVPlayerExternalPlaybackPicturesTest() override { UIApplication::resetSharedApplication(); }

    std::shared_ptr<QVPlayerViewController> open(double resumeTime) {
        auto request = std::make_shared<QVVideoRequest>();
        request->video = testEpisode(*this, {.show = true, .credits = true});
        auto player = std::make_shared<QVPlayerViewController>(request, resumeTime);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        finishTransfers();
        return player;
    }

    void keep(const std::string& name) { picture("player-" + name); }
};

TEST_P(QVPlayerExternalPlaybackPicturesTest, UpNextAndCasting) {
    // From 2560 s, the 10 s advance passes the credits at 2565 s, where up next slides in; the
    // controls are faded in so that they appear in the picture.
    auto player = open(2560);
    advance(10);
    player->fadeInControls();
    advance(1);
    ASSERT_TRUE(player->upNext()->isNextUpVisible());
    // The panel fills the right of the screen; the video sits in the top left, inside it.
    const auto panel = player->upNextContainerView->frame();
    EXPECT_EQ(CGRectGetMaxX(panel), GetParam().profile.screenSize.width);
    EXPECT_LE(CGRectGetMaxX(player->videoPlaybackView->frame()), panel.origin.x);
    keep("upnext");

    // A second player replaces the first as root at 600 s, well before the credits, so up next is
    // not in play for the casting picture.
    player = open(600);
    advance(1);
    ASSERT_TRUE(cast().sessions().startSessionWithDevice(cast().receiver->device()));
    finishTransfers();
    advance(2);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    keep("casting");
}

// One instance runs per device from pictureDevices, each named by pictureDeviceName.
INSTANTIATE_TEST_SUITE_P(Screens, QVPlayerExternalPlaybackPicturesTest, pictureDevices(true),
                         pictureDeviceName);

}  // namespace
}  // namespace lumora::test

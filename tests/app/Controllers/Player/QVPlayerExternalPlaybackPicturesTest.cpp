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
#include "tests/platform/cast/CastScenario.h"
#include "tests/support/PictureDevices.h"

namespace lumora::test {
namespace {

// The player in landscape with up next slid in at the credits, and while it casts; kept as
// pictures when LUMORA_PICTURES_DIR names a folder.
class QVPlayerExternalPlaybackPicturesTest : public CastScenario,
                                             public testing::WithParamInterface<PictureDevice> {
  protected:
    QVPlayerExternalPlaybackPicturesTest() {
        QVRegisterNibs();
        DeviceProfile::install(GetParam().profile);
        UIRenderer::install();
        EXPECT_TRUE(
            QVContentSessionManager::configure(server->baseURL(), server->certificatePEM()));
        auto params = std::make_shared<QVAppParams>();
        params->canCast = true;
        QVAppParamsHelper::sharedInstance()->setAppParams(params);
        QVPlayerCastController::start();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    }
    ~QVPlayerExternalPlaybackPicturesTest() override {
        window->setHidden(true);
        TextLayoutEngine::install(nullptr);
        DeviceProfile::install(DeviceProfile::phone());
        UIApplication::resetSharedApplication();
    }

    std::shared_ptr<QVPlayerViewController> open(double resumeTime) {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "hl-s01e01";
        video->showId = "harbour-lights";
        video->name = "Harbour Lights";
        video->showTitle = "Harbour Lights";
        video->duration = 2640;
        video->castEnabled = true;
        video->creditsCuePoint = 2565;
        video->videoRenditions = std::make_shared<QVVideoRendition>();
        video->videoRenditions->videoCloud = std::make_shared<QVVideoCloudRendition>();
        video->videoRenditions->videoCloud->hlsUrl = url("vod/hl-s01e01/master.m3u8");
        auto request = std::make_shared<QVVideoRequest>();
        request->video = video;
        auto player = std::make_shared<QVPlayerViewController>(request, resumeTime);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        pump();
        return player;
    }

    void keep(const std::string& name) { pictureOfScreen("player-" + name, GetParam()); }

    std::shared_ptr<UIWindow> window;
};

TEST_P(QVPlayerExternalPlaybackPicturesTest, UpNextAndCasting) {
    auto player = open(2560);
    play(10);
    player->fadeInControls();
    play(1);
    ASSERT_TRUE(player->upNext()->isNextUpVisible());
    // The panel fills the right of the screen; the video sits in the top left, inside it.
    const auto panel = player->upNextContainerView->frame();
    EXPECT_EQ(CGRectGetMaxX(panel), GetParam().profile.screenSize.width);
    EXPECT_LE(CGRectGetMaxX(player->videoPlaybackView->frame()), panel.origin.x);
    keep("upnext");

    player = open(600);
    play(1);
    ASSERT_TRUE(sessions().startSessionWithDevice(receiver->device()));
    pump();
    play(2);
    EXPECT_EQ(player->playbackState(), QVPlayerPlaybackState::Casting);
    keep("casting");
}

INSTANTIATE_TEST_SUITE_P(Screens, QVPlayerExternalPlaybackPicturesTest, pictureDevices(true),
                         pictureDeviceName);

}  // namespace
}  // namespace lumora::test

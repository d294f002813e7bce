#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Controllers/Player/QVPlayerViewController.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {
namespace {

struct Screen {
    const char* name;
    CGSize size;
    bool pad;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

// The player in landscape with its controls shown, during the pre-roll, and in the error panel;
// kept as pictures when LUMORA_PICTURES_DIR names a folder.
class QVPlayerPicturesTest : public MediaScenario, public testing::WithParamInterface<Screen> {
  protected:
    QVPlayerPicturesTest() {
        DeviceProfile profile = GetParam().pad ? DeviceProfile::pad() : DeviceProfile::phone();
        profile.screenSize = {GetParam().size.height, GetParam().size.width};
        DeviceProfile::install(profile);
        UIRenderer::install();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    }
    ~QVPlayerPicturesTest() override {
        window->setHidden(true);
        TextLayoutEngine::install(nullptr);
        DeviceProfile::install(DeviceProfile::phone());
        UIApplication::resetSharedApplication();
    }

    std::shared_ptr<QVPlayerViewController> open(bool withAds) {
        auto video = std::make_shared<QVVideoObject>();
        video->videoId = "hl-s01e01";
        video->duration = 2640;
        video->videoRenditions = std::make_shared<QVVideoRendition>();
        if (withAds) {
            video->videoRenditions->once = std::make_shared<QVOnceRendition>();
            video->videoRenditions->once->url =
                url("once/hl-s01e01/master.m3u8?deviceId=%5Bdeviceid%5D");
        } else {
            video->videoRenditions->videoCloud = std::make_shared<QVVideoCloudRendition>();
            video->videoRenditions->videoCloud->hlsUrl = url("vod/hl-s01e01/master.m3u8");
        }
        auto request = std::make_shared<QVVideoRequest>();
        request->video = video;
        auto player = std::make_shared<QVPlayerViewController>(request, -1);
        window->setRootViewController(player);
        window->makeKeyAndVisible();
        pump();
        return player;
    }

    void keep(const std::string& name) {
        window->layoutIfNeeded();
        const auto bitmap = ScreenSnapshot::bitmapOfScreen(2);
        if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
            CairoBitmap::writePNG(bitmap, std::filesystem::path(folder) /
                                              ("player-" + name + "-" + GetParam().name + ".png"));
        }
    }

    std::shared_ptr<UIWindow> window;
};

TEST_P(QVPlayerPicturesTest, ControlsAdvertAndErrorPanel) {
    auto player = open(false);
    play(3);
    player->fadeInControls();
    play(0.4);
    EXPECT_EQ(player->bottomContainerBar->alpha(), 1);
    keep("controls");

    player = open(true);
    play(2);
    EXPECT_EQ(player->currentState(), QVPlayerContentStateAd);
    keep("advert");

    player->setErrorState(QVPlayerErrorStatePlayback);
    keep("error");
    EXPECT_FALSE(player->errorView->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Screens, QVPlayerPicturesTest,
                         testing::Values(Screen{"small-phone", {320, 568}, false},
                                         Screen{"large-phone", {414, 896}, false},
                                         Screen{"pad", {1024, 1366}, true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace lumora::test

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "app/DataSources/QVShowDataSource.h"
#include "platform/ads/AdBannerView.h"
#include "platform/foundation/UIDevice.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/ViewFinder.h"
#include "shared/Models/QVSingleShow.h"
#include "tests/app/Controllers/Show/ShowScreenTest.h"
#include "tests/app/Helpers/PicturesTest.h"

namespace {

using namespace lumora::test;

// The show page and its two sheets drawn with the devserver's show, images and ad, on a small
// and a large phone and a large pad. LUMORA_PICTURES_DIR keeps the pictures.
class QVShowPicturesTest : public ShowScreenTest,
                           public testing::WithParamInterface<PictureDevice> {
  protected:
    QVShowPicturesTest() : device_(GetParam().profile) {}

    void SetUp() override {
        ShowScreenTest::SetUp();
        UIRenderer::install();
        ImageCache::shared().removeAllImages();
    }
    void TearDown() override {
        ShowScreenTest::TearDown();
        ImageCache::shared().removeAllImages();
        TextLayoutEngine::install(nullptr);
    }

    // Once every image in sight has come or failed, and faded in.
    CGBitmap picture(const std::string& what) {
        for (int turn = 0; turn < 5; ++turn) {
            for (const auto& shown : UIApplication::sharedApplication().windows()) {
                shown->layoutIfNeeded();
            }
            RunLoop::main().drain();
            EXPECT_TRUE(runUntil([] { return HTTPClient::shared().activeTaskCount() == 0; }));
            advance(0.5);
        }
        CGBitmap bitmap = ScreenSnapshot::bitmapOfScreen(2);
        if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
            CairoBitmap::writePNG(
                bitmap, std::filesystem::path(folder) / (what + "-" + GetParam().name + ".png"));
        }
        return bitmap;
    }

    // `view`'s frame on the screen.
    static CGRect onScreen(const UIView& view) {
        return view.convertRectToView(view.bounds(), nullptr);
    }

    static bool inside(const CGRect& inner, const CGRect& outer) {
        return inner.origin.x >= outer.origin.x - 0.5 && inner.origin.y >= outer.origin.y - 0.5 &&
               CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) + 0.5 &&
               CGRectGetMaxY(inner) <= CGRectGetMaxY(outer) + 0.5;
    }

    DeviceProfileScope device_;
};

TEST_P(QVShowPicturesTest, ThePageShowsItsHeroEpisodesAndAd) {
    openNightWard();
    picture("show-page");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const auto hero = ViewFinder().viewWithAccessibilityIdentifier("showHero");
    ASSERT_NE(hero, nullptr);
    const auto image = ViewFinder(hero).viewWithAccessibilityIdentifier("showHero.image");
    ASSERT_NE(image, nullptr);
    // The hero's picture fills the hero above its play strip, and has come.
    EXPECT_GT(image->frame().size.height, hero->frame().size.height / 2);
    EXPECT_NE(std::static_pointer_cast<UIImageView>(image)->image(), nullptr);
    const auto banner = std::static_pointer_cast<AdBannerView>(
        ViewFinder().viewWithAccessibilityIdentifier(AdBannerView::kAccessibilityIdentifier));
    if (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Phone) {
        ASSERT_NE(banner, nullptr);
        EXPECT_NE(banner->creativeView()->image(), nullptr);
    }
    // Each episode row's texts sit inside their row, one under the other.
    const auto cell = ViewFinder().viewWithAccessibilityIdentifier("episodeCell");
    ASSERT_NE(cell, nullptr);
    const auto title = ViewFinder(cell).viewWithAccessibilityIdentifier("episodeCell.title");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->frame().size.height, 0);
    EXPECT_TRUE(inside(onScreen(*title), onScreen(*cell)));
    EXPECT_TRUE(inside(onScreen(*hero), CGRectMake(0, -1, screen.size.width, screen.size.height)));
}

TEST_P(QVShowPicturesTest, TheEpisodeDetailsSheetFitsTheScreen) {
    openNightWard();
    page->didSelectMoreInformationForVideo(page->showPage->show->episodes.at(0), false);
    picture("episode-details");
    const auto details = ViewFinder().viewWithAccessibilityIdentifier("episodeDetails");
    ASSERT_NE(details, nullptr);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (const char* identifier : {"playNowButton", "cancelButton", "episodeDetails.title"}) {
        const auto view = ViewFinder(details).viewWithAccessibilityIdentifier(identifier);
        ASSERT_NE(view, nullptr) << identifier;
        EXPECT_TRUE(inside(onScreen(*view), screen)) << identifier;
    }
}

TEST_P(QVShowPicturesTest, TheSynopsisSheetFitsTheScreen) {
    openNightWard();
    page->moreInformationTapped(nullptr);
    picture("synopsis");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (const char* identifier : {"watchNowButton", "cancelButton", "synopsisLabel"}) {
        const auto view = ViewFinder().viewWithAccessibilityIdentifier(identifier);
        ASSERT_NE(view, nullptr) << identifier;
        EXPECT_TRUE(inside(onScreen(*view), screen)) << identifier;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, QVShowPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace

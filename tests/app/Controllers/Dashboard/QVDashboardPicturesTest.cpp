#include <gmock/gmock.h>

#include <algorithm>

#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/DataSources/QVDashboardDataSource.h"
#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCell.h"
#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UIScreen.h"
#include "platform/net/images/ImageCache.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIAnimationActivity.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenRenderer.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "platform/ui/testing/TimeDriver.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/Models/QVVideoObject.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/platform/ui/render/PixelTesting.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"
#include "tests/support/PromiseTesting.h"

namespace {

using namespace lumora::test;

std::shared_ptr<QVVideoObject> watched(const std::string& id, const std::string& platformId) {
    auto video = std::make_shared<QVVideoObject>();
    video->videoId = id;
    video->externalMediaId = platformId;
    return video;
}

// The home screen drawn as a viewer finds it: the devserver's dashboard with its art, and a
// strip of videos to finish, on each picture device (real clock, real network).
class QVDashboardPicturesTest : public PicturesTest {
  protected:
    void SetUp() override {
        startServer();
        signIn("ada");
        QVUserDefaultsHelper::setHasBeenAskedToEnableNotifications(true);
        await(
            QVContentDataManager::submitUserHistoryForVideo(watched("nw-s01e01", "6100009"), 300));
        await(
            QVContentDataManager::submitUserHistoryForVideo(watched("fm-s01e03", "6100028"), 900));
        await(
            QVContentDataManager::submitUserHistoryForVideo(watched("hl-s01e02", "6100002"), 1600));
    }

    // The screen, loaded, with every image in sight arrived.
    void showHome() {
        screen_ = std::make_shared<QVDashboardViewController>(false);
        screen_->liveBroadcastControllerSource = [] { return nullptr; };
        showInWindow(screen_);
        ASSERT_TRUE(runUntil([this] { return screen_->dashboardDataSource()->data() != nullptr; }));
        ASSERT_TRUE(settle());
    }

    // The share of `view`'s pixels (at scale 2) unlike the loading charcoal: art has arrived.
    static double shareOfArt(const CGBitmap& bitmap, const UIView& view) {
        const UIColor::RGBA charcoal = QVStyleHelper::loadingImageCharcoalColor()->rgba();
        const Pixel placeholder = {int(charcoal.red * 255), int(charcoal.green * 255),
                                   int(charcoal.blue * 255), 255};
        const CGRect frame = view.convertRectToView(view.bounds(), nullptr);
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        long unlike = 0;
        long all = 0;
        const int top = int(std::max<CGFloat>(frame.origin.y, 0) * 2);
        const int bottom = int(std::min(CGRectGetMaxY(frame), screen.height) * 2);
        const int left = int(std::max<CGFloat>(frame.origin.x, 0) * 2);
        const int right = int(std::min(CGRectGetMaxX(frame), screen.width) * 2);
        for (int y = top; y < bottom; y += 3) {
            for (int x = left; x < right; x += 3) {
                ++all;
                unlike += pixelNear(bitmap, x, y, placeholder, 6) ? 0 : 1;
            }
        }
        return all == 0 ? 0 : double(unlike) / double(all);
    }

    std::shared_ptr<QVDashboardViewController> screen_;
};

TEST_P(QVDashboardPicturesTest, TheHomeScreenShowsTheHeroTheStripAndTheSections) {
    showHome();
    const auto collection = screen_->collectionView.lock();
    const auto source = screen_->dashboardDataSource();
    ASSERT_EQ(source->sectionList().indexOf(QVDashboardDataSource::Kind::Hero), 0);
    ASSERT_EQ(source->sectionList().indexOf(QVDashboardDataSource::Kind::FinishWatching), 1);
    const CGBitmap top = picture("home");

    const auto hero = std::static_pointer_cast<QVDashboardHeroCollectionViewCell>(
        collection->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(hero);
    EXPECT_GT(shareOfArt(top, *hero->imageView.lock()), 0.5);
    // The header bar sits over the hero, which starts right under it.
    EXPECT_DOUBLE_EQ(hero->convertRectToView(hero->bounds(), nullptr).origin.y, 64);

    // Scrolled to the strip and the first of the service's sections.
    collection->scrollToItemAtIndexPath({1, 0}, UICollectionViewScrollPositionTop, false);
    collection->setContentOffset({0, collection->contentOffset().y - 110});
    ASSERT_TRUE(settle());
    const CGBitmap strip = picture("home-scrolled");
    const auto videos = source->finishWatchingDataSource()->collectionView();
    ASSERT_TRUE(videos);
    const auto first = std::static_pointer_cast<QVHistoryCollectionViewCell>(
        videos->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_GT(shareOfArt(strip, *first->featuredImage.lock()), 0.5);
    // Part-watched: some of the progress bar is pink.
    const auto bar = first->progressForegroundView.lock();
    EXPECT_GT(bar->frame().size.width, 0);
    EXPECT_LT(bar->frame().size.width, first->frame().size.width);
}

// Where two pictures first differ, for a failure to point at.
std::string firstDifference(const CGBitmap& kept, const CGBitmap& fresh) {
    if (kept.width != fresh.width || kept.height != fresh.height) {
        return "sizes differ";
    }
    const auto [mine, theirs] =
        std::mismatch(kept.pixels.begin(), kept.pixels.end(), fresh.pixels.begin());
    if (mine == kept.pixels.end()) {
        return "none";
    }
    const auto index = mine - kept.pixels.begin();
    return std::to_string(index % kept.width) + "," + std::to_string(index / kept.width);
}

// The frame kept between draws, redrawn only where it changed, is the picture drawn afresh, pixel
// for pixel: as the home scrolls (by whole and part pixels), as a sheet slides over it and away,
// and with an animation caught mid-way (within the tolerance of a scaled group while it shrinks).
TEST_P(QVDashboardPicturesTest, AKeptFrameIsTheFreshPictureThroughScrollsAndPresentations) {
    showHome();
    const auto collection = screen_->collectionView.lock();
    ManualClockScope clock(Clock::current().now());
    ScreenRenderer renderer;
    const auto expectFresh = [&](const std::string& when) {
        const CGBitmap& kept = renderer.render(2);
        const CGBitmap fresh = ScreenSnapshot::bitmapOfScreen(2);
        EXPECT_TRUE(kept.width == fresh.width && kept.pixels == fresh.pixels)
            << when << ": first differs at " << firstDifference(kept, fresh);
    };
    expectFresh("at first");
    renderer.render(2);
    EXPECT_TRUE(renderer.lastDamage().empty()) << "nothing changed, yet pixels were redrawn";

    for (const CGFloat offset : {16.0, 32.0, 40.25, 300.0, 299.5, 900.0, 120.0}) {
        collection->setContentOffset({0, offset});
        window->layoutIfNeeded();
        expectFresh("scrolled to " + std::to_string(offset));
        const PixelRect damaged = renderer.lastDamage().bounds();
        EXPECT_FALSE(damaged.empty());
    }

    // A translucent rounded sheet over the home, sliding up into place and back down.
    const auto sheet = std::make_shared<UIViewController>();
    sheet->modalPresentationStyle = UIModalPresentationStyle::OverFullScreen;
    screen_->presentViewController(sheet, true, nullptr);
    const auto card = sheet->view();
    card->setBackgroundColor(UIColor::colorWithWhite(0.9, 0.8));
    card->layer()->cornerRadius = 12;
    card->layer()->masksToBounds = true;
    const CGRect screen = card->frame();
    const CGRect shown = CGRectInset(CGRectOffset(screen, 0, screen.size.height / 3), 24, 0);
    card->setFrame(CGRectOffset(shown, 0, screen.size.height));
    UIView::animate(0.5, [&] { card->setFrame(shown); });
    for (int step = 0; step < 8; ++step) {
        TimeDriver::advance(0.07);
        expectFresh("presenting, step " + std::to_string(step));
    }
    UIView::animate(0.5, [&] { card->setFrame(CGRectOffset(shown, 0, screen.size.height)); });
    for (int step = 0; step < 4; ++step) {
        TimeDriver::advance(0.09);
        expectFresh("dismissing, step " + std::to_string(step));
    }
    sheet->dismissViewControllerAnimated(true, nullptr);
    TimeDriver::advance(0.5);
    expectFresh("dismissed");

    // A section's cell fades, shrinks and drifts; caught at a few points on its way. Shrunk, it
    // is sampled from its kept pixels: close to the fresh picture, not the same.
    const auto cell = collection->visibleCells().back();
    UIView::animate(0.6, [&] {
        cell->setAlpha(0.4);
        cell->setTransform(CGAffineTransformMakeScale(0.8, 0.8));
        cell->setCenter({cell->center().x + 13.3, cell->center().y + 7});
    });
    for (int step = 0; step < 5; ++step) {
        TimeDriver::advance(0.09);
        EXPECT_TRUE(nearlyTheSame(renderer.render(2), ScreenSnapshot::bitmapOfScreen(2)))
            << "animating, step " << step;
    }
    // Only fading, at full size, it is the fresh picture again.
    UIView::animate(0.3, [&] {
        cell->setAlpha(0.7);
        cell->setTransform(CGAffineTransformIdentity);
    });
    TimeDriver::advance(0.3);
    for (int step = 0; step < 3; ++step) {
        UIView::animate(0.3, [&] { cell->setAlpha(0.2 + 0.2 * step); });
        TimeDriver::advance(0.1);
        expectFresh("fading, step " + std::to_string(step));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, QVDashboardPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace

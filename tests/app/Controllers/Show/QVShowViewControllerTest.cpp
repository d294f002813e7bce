/*
 * Tests the show page's own behaviour. It zooms in from a tapped tile's frame through four
 * recorded 0.3-second animations. Loading starts only once the zoom is done. The header title
 * fades with the scroll offset, and a new load replaces the loading overlay. Each test opens the
 * page as the window's root, passing the starting frame. The tests read the overlay and header
 * layout constraints directly, and they step time with `advance` so each recorded animation can
 * finish.
 */
#include "app/Controllers/Show/QVShowViewController.h"

#include <gmock/gmock.h>

#include "app/DataSources/QVShowDataSource.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVNibs.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/app/Helpers/DeviceProfileScope.h"

using lumora::test::ScreenTest;

class QVShowViewControllerTest : public ScreenTest {
  protected:
    // `startingFrame` is the tile the page zooms out of. `CGRectZero` is used when a test does not
    // care about the zoom.
    std::shared_ptr<QVShowViewController> open(CGRect startingFrame) {
        auto page = std::make_shared<QVShowViewController>(
            "night-ward", std::optional<std::string>("Night Ward"), startingFrame);
        showAsRoot(page);
        return page;
    }

    static CGFloat constant(const std::weak_ptr<NSLayoutConstraint>& constraint) {
        return constraint.lock()->constant();
    }
};

TEST_F(QVShowViewControllerTest, ZoomInRunsFourStepsThenLoads) {
    const CGRect tile = CGRectMake(200, 300, 120, 90);
    const auto page = open(tile);
    const CGSize hero = QVStyleHelper::showHeroCellSizeDisplayingImage(true);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    EXPECT_TRUE(page->isZoomingIn());
    EXPECT_EQ(page->loadingView(), nullptr);
    EXPECT_EQ(constant(page->cellOverlayLeadingConstraint), 200);
    EXPECT_EQ(constant(page->cellOverlayWidthConstraint), 120);

    const std::vector<UIViewAnimationOptions> curves = {
        UIViewAnimationOptionNone, UIViewAnimationOptionCurveEaseIn,
        UIViewAnimationOptionCurveEaseOut, UIViewAnimationOptionNone};
    for (std::size_t step = 0; step < curves.size(); ++step) {
        // Animations are recorded as they start, so one more is recorded after each `advance`.
        ASSERT_EQ(UIViewAnimation::recorded().size(), step + 1) << "step " << step;
        const auto& record = UIViewAnimation::recorded().back();
        EXPECT_EQ(record.duration, 0.3);
        EXPECT_EQ(record.options, curves[step]);
        if (step == 1) {
            // Shrunk to the middle: the tile started right of the centre, so it moves to half
            // its leading edge.
            EXPECT_NEAR(constant(page->cellOverlayWidthConstraint), 0.65 * hero.width, 0.001);
            // The shrunk overlay is 0.65 of the hero's size. Its top is centred on the screen,
            // with a further 32 points taken off.
            EXPECT_NEAR(constant(page->cellOverlayTopConstraint),
                        screen.height / 2 - (0.65 * hero.height / 2 + 32), 0.001);
            EXPECT_EQ(constant(page->cellOverlayLeadingConstraint), tile.origin.x / 2);
        }
        if (step == 2) {
            // The third step brings the overlay to the hero's place: the leading edge at 0 and the
            // full hero height.
            EXPECT_EQ(constant(page->cellOverlayLeadingConstraint), 0);
            EXPECT_EQ(constant(page->cellOverlayHeightConstraint), hero.height);
        }
        EXPECT_EQ(page->loadingView(), nullptr);
        advance(0.3);
    }
    EXPECT_FALSE(page->isZoomingIn());
    EXPECT_NE(page->loadingView(), nullptr);
    // When the zoom ends, the overlay is hidden and the list is fully opaque under it.
    EXPECT_TRUE(page->cellOverlayView.lock()->isHidden());
    EXPECT_EQ(page->collectionView.lock()->alpha(), 1);
}

TEST_F(QVShowViewControllerTest, ATileLeftOfTheCentreShrinksIntoTheMiddle) {
    const auto page = open(CGRectMake(20, 300, 120, 90));
    const CGSize hero = QVStyleHelper::showHeroCellSizeDisplayingImage(true);
    advance(0.3);
    // A tile left of the centre is centred outright. On a 375-point screen with a 375-point hero,
    // the leading edge is 187.5 - 121.875 = 65.625.
    EXPECT_NEAR(constant(page->cellOverlayLeadingConstraint),
                UIScreen::mainScreen()->bounds().size.width / 2 - 0.65 * hero.width / 2, 0.001);
}

TEST_F(QVShowViewControllerTest, AFullWidthTileOnlyMovesItsLeadingEdge) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const auto page = open(CGRectMake(0, 80, width, width));
    advance(0.3);
    EXPECT_EQ(constant(page->cellOverlayWidthConstraint), width);
    EXPECT_EQ(constant(page->cellOverlayTopConstraint), 80);
    // The width and the top stay as they were after the first step. Only the leading edge is
    // centred, and for a full-width tile that works out to width/2 - width/2 = 0.
    EXPECT_EQ(constant(page->cellOverlayLeadingConstraint), width / 2 - width / 2);
}

TEST_F(QVShowViewControllerTest, BecomingActiveDuringTheZoomStartsNoLoad) {
    const auto page = open(CGRectMake(20, 300, 120, 90));
    // Becoming active mid-zoom must not start the load early, and the overlay stays on screen.
    page->applicationDidBecomeActive();
    EXPECT_EQ(page->loadingView(), nullptr);
    EXPECT_FALSE(page->cellOverlayView.lock()->isHidden());
}

TEST_F(QVShowViewControllerTest, HeaderFadesInWithTheOffset) {
    const auto page = open(CGRectZero);
    const auto list = page->collectionView.lock();
    const auto title = page->showHeaderTitleLabel.lock();
    struct Step {
        CGFloat y;
        CGFloat alpha;
        CGFloat headerTop;
    };
    for (const Step& step :
         {Step{75, 0.5, 0}, Step{145, 0.95, 0}, Step{0, 0, 0}, Step{-20, 0, 20}}) {
        list->setContentOffset(CGPointMake(0, step.y));
        page->didScrollToTop();
        EXPECT_NEAR(title->alpha(), step.alpha, 0.001) << step.y;
        EXPECT_EQ(constant(page->showHeaderTopConstraint), step.headerTop) << step.y;
    }
    list->setContentOffset(CGPointMake(0, 400));
    page->didScrollDown();
    // Scrolling down moves the header up by the whole offset, and scrolling back up restores it
    // and shows the title fully.
    EXPECT_EQ(constant(page->showHeaderTopConstraint), -400);
    page->didScrollUp();
    EXPECT_EQ(title->alpha(), 1);
    EXPECT_EQ(constant(page->showHeaderTopConstraint), 0);
}

TEST_F(QVShowViewControllerTest, ANewLoadReplacesTheOverlay) {
    const auto page = open(CGRectZero);
    const auto first = page->loadingView();
    ASSERT_NE(first, nullptr);
    page->loadDataWithLoadingAnimation(false);
    EXPECT_NE(page->loadingView(), first);
    // The old loading view is taken out of the view tree, not just covered by the new one.
    EXPECT_EQ(first->superview(), nullptr);
}

/*
 * Tests pull to refresh on a collection view of two eight-item landscape sections under a
 * refreshing bar, with the data source forwarding its scroll events to the pull. A drag released
 * at 50 points or more reloads once, moves the list down by the loading bar's height and reports
 * that top until endRefreshing. Offsets set without a finger, or drags away from the top, never
 * reload. A growing bar tracks the pull and rests as a sliver at the top.
 */
#include "app/Views/QVPullToRefresh.h"

#include <gmock/gmock.h>

#include "app/DataSources/QVSectionsDataSource.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVNibs.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/DataSources/SectionsTesting.h"
#include "tests/app/Views/InNib.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using namespace lumora::test;

// A list of sections under a refreshing bar, its scrolling handed to the pull to refresh by its
// data source, as the dashboard and the show page have it.
class QVPullToRefreshTest : public UITest {
  protected:
    QVPullToRefreshTest() {
        QVRegisterNibs();
        const CGRect screen = UIScreen::mainScreen()->bounds();
        window_ = std::make_shared<UIWindow>(screen);
        bar_ = loadInNib<QVRefreshingView>(CGRectMake(0, 0, screen.size.width, 60));
        list_ = std::make_shared<UICollectionView>(screen,
                                                   std::make_shared<UICollectionViewFlowLayout>());
        // listTop_ pins the list's top to the window's top; the pull changes its constant to make
        // room for the bar.
        listTop_ = QVNibRelation(list_, NSLayoutAttribute::Top, window_, NSLayoutAttribute::Top, 0);
        // Starts at 0 and is handed to the pull only when the bar grows.
        barHeight_ = QVNibSize(bar_, NSLayoutAttribute::Height, 0);
        source_ = std::make_shared<QVSectionsDataSource>();
        source_->setupWithSections(
            {makeSection("First", 8, QVSectionPresentationStyle::TileLandscape),
             makeSection("Second", 8, QVSectionPresentationStyle::TileLandscape)});
        // The data source is both data source and delegate, so its scroll callbacks see the drags
        // the pull handles.
        source_->registerWithCollectionView(*list_);
        list_->setDataSource(source_);
        list_->setDelegate(source_);
        window_->addSubview(bar_);
        window_->addSubview(list_);
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }
    ~QVPullToRefreshTest() override { window_->setHidden(true); }

    // The pull to refresh of a bar at full height behind the list, or of one that grows with
    // the pull.
    void attach(bool growingBar) {
        // A null height constraint selects the fixed bar. The reload callback only counts, and
        // contentTopDidMove records each new top of the content.
        pull_ = std::make_shared<QVPullToRefresh>(
            QVPullToRefresh::Parts{window_, bar_, listTop_,
                                   growingBar ? barHeight_ : std::shared_ptr<NSLayoutConstraint>()},
            [this] { ++reloads_; });
        pull_->setContentTopDidMove([this](CGFloat top) { contentTops_.push_back(top); });
        // Hands the pull to the data source, which then forwards scrolling to it.
        source_->setPullToRefresh(pull_);
    }

    QVRefreshState state() const { return bar_->refreshState(); }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<QVRefreshingView> bar_;
    std::shared_ptr<UICollectionView> list_;
    std::shared_ptr<NSLayoutConstraint> listTop_;
    std::shared_ptr<NSLayoutConstraint> barHeight_;
    std::shared_ptr<QVSectionsDataSource> source_;
    std::shared_ptr<QVPullToRefresh> pull_;
    int reloads_ = 0;
    std::vector<CGFloat> contentTops_;
};

TEST_F(QVPullToRefreshTest, APullPastFiftyPointsWhileDraggingReloadsOnceAtRest) {
    attach(false);
    struct Case {
        CGFloat pull;
        int reloads;
    };
    // 49.9 stays under the 50-point threshold, 50 reaches it, and 120 still reloads only once.
    for (const Case& c : {Case{49.9, 0}, Case{50, 1}, Case{120, 1}}) {
        SCOPED_TRACE(c.pull);
        // The count is reset for each case; the previous case's refresh was ended by
        // endRefreshing, so each case starts idle.
        reloads_ = 0;
        ASSERT_TRUE(list_->simulateDrag({0, c.pull}));
        advance(1);
        EXPECT_FALSE(pull_->isDragging());
        EXPECT_EQ(reloads_, c.reloads);
        if (c.reloads == 0) {
            EXPECT_EQ(state(), QVRefreshState::Idle);
            EXPECT_EQ(listTop_->constant(), 0);
            continue;
        }
        // The list makes room for the bar while the reload runs, however the list moves.
        EXPECT_EQ(state(), QVRefreshState::Refreshing);
        const CGFloat room = bar_->loadingBarView.lock()->frame().size.height;
        EXPECT_GT(room, 0);
        EXPECT_EQ(listTop_->constant(), room);
        ASSERT_FALSE(contentTops_.empty());
        EXPECT_EQ(contentTops_.back(), room);
        // Scrolling down and back, then ending deceleration while refreshing, must not fire a
        // second reload.
        list_->setContentOffset({0, 30});
        list_->setContentOffset({0, 0});
        source_->scrollViewDidEndDecelerating(*list_);
        EXPECT_EQ(reloads_, 1);

        // Ending the refresh puts the list's top back at 0 and reports a content top of 0.
        pull_->endRefreshing();
        EXPECT_EQ(state(), QVRefreshState::Idle);
        EXPECT_EQ(listTop_->constant(), 0);
        EXPECT_EQ(contentTops_.back(), 0);
    }
}

TEST_F(QVPullToRefreshTest, OnlyAFingerReleasingTheListTowardItsTopRefreshes) {
    attach(false);
    // Offsets reached without a finger never arm it.
    list_->setContentOffset({0, -80});
    list_->setContentOffset({0, 0});
    // A flick that carries the list down its content ends elsewhere than the top.
    ASSERT_TRUE(list_->simulateDrag({0, -300}, {0, -400}));
    advance(1);
    EXPECT_EQ(reloads_, 0);
    EXPECT_EQ(state(), QVRefreshState::Idle);
}

TEST_F(QVPullToRefreshTest, AGrowingBarFollowsThePullAndShowsASliverAtRest) {
    attach(true);
    // A held drag keeps the finger down, so the state can be read in the middle of the pull.
    ASSERT_TRUE(list_->simulateHeldDrag({0, 80}));
    advance(0.2);
    // The offset is beyond kPullDistance above the top, yet the state is only Possible until the
    // finger lifts.
    ASSERT_LT(list_->contentOffset().y, -QVPullToRefresh::kPullDistance);
    EXPECT_TRUE(pull_->isDragging());
    // The growing bar's height equals the pull distance, -contentOffset.y.
    EXPECT_EQ(barHeight_->constant(), -list_->contentOffset().y);
    EXPECT_EQ(state(), QVRefreshState::Possible);
    // The content's top edge follows the list down.
    ASSERT_FALSE(contentTops_.empty());
    EXPECT_EQ(contentTops_.back(), -list_->contentOffset().y);
    ASSERT_TRUE(list_->simulateLift());
    advance(1);
    EXPECT_EQ(reloads_, 1);
    pull_->endRefreshing();

    list_->setContentOffset({0, 0});
    // At rest the bar keeps kRestingBarHeight; scrolled 40 points into the content, it collapses
    // to 0.
    EXPECT_EQ(barHeight_->constant(), QVPullToRefresh::kRestingBarHeight);
    list_->setContentOffset({0, 40});
    EXPECT_EQ(barHeight_->constant(), 0);
}

}  // namespace

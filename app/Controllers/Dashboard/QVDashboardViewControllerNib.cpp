/*
 * Builds the dashboard's view tree in code, standing in for a nib: a black root the size of the
 * main screen holding the refreshing bar, blocking view, collection, header and pad banner, laid
 * out by visual-format constraints plus three kept constraints. When the loading has a dashboard
 * owner, the views and those constraints are handed to its fields; headerLogoFrame loads it
 * without one, so then only the tree comes back.
 */
#include "app/Controllers/Dashboard/QVDashboardViewControllerNib.h"

#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVHeaderView.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVRefreshingView.h"
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"

namespace {

// The header's height also sets the blocking view's initial top and the refreshing bar's top.
constexpr CGFloat kHeaderHeight = 64;
constexpr CGFloat kRefreshingHeight = 60;
// The parked trailing constant below is computed from this width; viewDidLoad recomputes it from
// the banner's frame.
constexpr CGFloat kBannerWidth = 340;
constexpr CGFloat kBannerHeight = 72;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVDashboardViewControllerNib(UINibLoading& loading) {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = QVNibContentView(loading.make<UIView>(screen));
    root->setBackgroundColor(QVStyleHelper::blackColor());

    // The 320-point widths here are only initial frames; the full-width constraints below replace
    // them.
    auto refreshing =
        QVBaseView::makeInNib<QVRefreshingView>(loading, CGRectMake(0, 0, 320, kRefreshingHeight));
    refreshing->accessibilityIdentifier = "refreshingView";
    auto blocking = loading.make<UIView>();
    blocking->setBackgroundColor(QVStyleHelper::blackColor());
    auto layout = std::make_shared<QVCellAnimationCellectionViewFlowLayout>();
    auto collection = loading.make<UICollectionView>(screen, layout);
    collection->accessibilityIdentifier = "dashboardCollection";
    // Lets a pull start even when the content is shorter than the screen.
    collection->alwaysBounceVertical = true;
    auto header =
        QVBaseView::makeInNib<QVHeaderView>(loading, CGRectMake(0, 0, 320, kHeaderHeight));
    header->accessibilityIdentifier = "headerView";
    auto banner =
        QVBaseView::makeInNib<QVLiveView>(loading, CGRectMake(0, 0, kBannerWidth, kBannerHeight));
    banner->accessibilityIdentifier = "iPadLiveView";

    // Back to front: the bar shows only where the pulled content uncovers it.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
             refreshing, blocking, collection, header, banner}) {
        root->addSubview(view);
    }
    // Traced: the header sits at the top, 64 tall; the bar is 60 tall directly below it at 64; the
    // banner is 340 by 72 at 64 + 16 = 80 from the top; the blocking view and collection span the
    // width and reach the bottom, their tops set by the pins below.
    QVNibLayout(*root,
                {{"refreshing", refreshing},
                 {"blocking", blocking},
                 {"collection", collection},
                 {"header", header},
                 {"banner", banner}},
                {{"header", kHeaderHeight},
                 {"refreshing", kRefreshingHeight},
                 {"bannerWidth", kBannerWidth},
                 {"bannerHeight", kBannerHeight},
                 {"bannerTop", kHeaderHeight + 16}},
                {"H:|[refreshing]|", "V:|-(header)-[refreshing(refreshing)]", "H:|[blocking]|",
                 "V:[blocking]|", "H:|[collection]|", "V:[collection]|", "H:|[header]|",
                 "V:|[header(header)]", "H:[banner(bannerWidth)]",
                 "V:|-(bannerTop)-[banner(bannerHeight)]"});
    // The collection starts under the header at the root's top; pull to refresh gets this
    // constraint to move the content down.
    const auto collectionTop = QVNibPin(*root, collection, NSLayoutAttribute::Top, 0);
    // Starts at the header's bottom; _placeBlockingView later sets it to the header height plus
    // the content's top.
    const auto blockingTop = QVNibPin(*root, blocking, NSLayoutAttribute::Top, kHeaderHeight);
    // The banner's trailing edge this far inside the screen's (negative: beyond it).
    auto bannerTrailing = NSLayoutConstraint::constraintWithItem(
        root, NSLayoutAttribute::Trailing, NSLayoutRelation::Equal, banner,
        NSLayoutAttribute::Trailing, 1, -(kBannerWidth + 24));
    // With -(340 + 24) = -364 the banner begins wholly beyond the trailing edge.
    root->addConstraint(bannerTrailing);

    // The owner's fields are weak, so the returned tree is what must keep these views and
    // constraints alive.
    if (const auto owner = loading.owner<QVDashboardViewController>()) {
        owner->headerView = header;
        owner->iPadLiveView = banner;
        owner->iPadLiveViewTrailingConstraint = bannerTrailing;
        owner->refreshingView = refreshing;
        owner->collectionView = collection;
        owner->collectionTopConstraint = collectionTop;
        owner->blockingView = blocking;
        owner->blockingViewTopConstraint = blockingTop;
    }
    // Only the root is returned; every other view is reached through it or the owner's fields.
    return {root};
}

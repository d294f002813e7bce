#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "app/Helpers/QVDeepLinkHandling.h"
#include "app/Helpers/QVLatestLoad.h"
#include "app/Views/QVHeaderDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"

class NSLayoutConstraint;
class QVActionSheetViewController;
class QVDashboardDataSource;
class QVHeaderView;
class QVLiveBroadcastController;
class QVLiveView;
class QVLoadingView;
class QVPullToRefresh;
class QVRefreshingView;
class UICollectionView;

// The home screen of a signed-in viewer: the header bar, the dashboard's collection (live row,
// hero, finish-watching strip and the service's sections) behind the loading overlay, pull to
// refresh, the pad's live banner, and the way to every other browsing screen and to deep links.
class QVDashboardViewController : public QVBaseViewController,
                                  public QVHeaderDelegate,
                                  public QVSectionsSelectionDelegate,
                                  public QVDeepLinkHandling {
  public:
    static constexpr double kFadeInDuration = 0.6;
    static constexpr double kAlphaDuration = 0.3;
    static constexpr double kBannerSlideDuration = 0.3;
    // The banner's distance from the trailing edge when shown.
    static constexpr CGFloat kBannerInset = 24;

    // With `animateOnDisplay` the first display fades in.
    explicit QVDashboardViewController(bool animateOnDisplay);

    // Where the header bar draws its logo when the home screen fills `bounds`, in the same
    // coordinates: the screen's nib laid out there (the launch's logo glides to it).
    static CGRect headerLogoFrame(const CGRect& bounds);

    bool animateOnDisplay() const { return animateOnDisplay_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool headerViewDidSelectSearch(QVHeaderView& header) override;
    bool headerViewDidSelectSettings(QVHeaderView& header) override;
    bool headerViewDidSelectLivestream(QVHeaderView& header) override;
    // Browsing at a genre or channel `slug`, or at none.
    void presentBrowseScreenWithActiveSlug(const std::optional<std::string>& slug);

    void didSelectShow(const std::shared_ptr<QVShow>& show, CGRect frame) override;
    bool respondsToDidSelectShow() const override { return true; }
    void didSelectVideo(const std::shared_ptr<QVVideoObject>& video) override;
    bool respondsToDidSelectVideo() const override { return true; }
    void didSelectMoreInformationForVideo(const std::shared_ptr<QVVideoObject>& video,
                                          bool isExtra) override;
    bool respondsToDidSelectMoreInformationForVideo() const override { return true; }
    void didSelectLiveBroadcast(const std::shared_ptr<QVLiveBroadcast>& broadcast) override;
    bool respondsToDidSelectLiveBroadcast() const override { return true; }

    bool canHandleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) const override;
    void handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) override;

    // The dashboard and the watch history, then the collection shows them.
    Promise<void> dataPromise();
    void applicationDidBecomeActive();
    // Takes the push prompt down unanswered (an alert is coming): a later load asks again.
    void withdrawNotificationPrompt();
    void displayViewWithAnimation();

    std::weak_ptr<QVHeaderView> headerView;
    std::weak_ptr<QVLiveView> iPadLiveView;
    std::weak_ptr<NSLayoutConstraint> iPadLiveViewTrailingConstraint;
    std::weak_ptr<QVRefreshingView> refreshingView;
    std::weak_ptr<UICollectionView> collectionView;
    std::weak_ptr<NSLayoutConstraint> collectionTopConstraint;
    std::weak_ptr<UIView> blockingView;
    std::weak_ptr<NSLayoutConstraint> blockingViewTopConstraint;

    // Where the promoted broadcast on air comes from: the application's live controller.
    std::function<std::shared_ptr<QVLiveBroadcastController>()> liveBroadcastControllerSource;

    const std::shared_ptr<QVDashboardDataSource>& dashboardDataSource() const {
        return dashboardDataSource_;
    }
    const std::shared_ptr<QVLoadingView>& loadingView() const { return loadingView_; }
    const std::weak_ptr<QVActionSheetViewController>& currentActionSheet() const {
        return currentActionSheet_;
    }
    // Where the collection starts: the bottom of the header bar.
    CGFloat topSpacing() const { return topSpacing_; }
    bool isInitialLoad() const { return isInitialLoad_; }
    // The next appearance reloads from the service rather than the cache.
    bool forceDataRefresh() const { return forceDataRefresh_; }
    bool isLiveNowDisplayed() const { return isLiveNowDisplayed_; }

  private:
    void _loadDataWithAnimation(bool animated);
    void _broadcastDidChange();
    void _updateLiveBanner(const std::shared_ptr<QVLiveBroadcast>& previous);
    void _updateLiveRow(const std::shared_ptr<QVLiveBroadcast>& previous);
    void _refreshUserHistory();
    void _userHistoryBecameEmpty();
    void _presentNotificationPromptIfNeeded();
    // Takes down what the dashboard shows over itself, then runs `then`, unless a later link has
    // taken over by then. Whatever is presented meanwhile (an earlier link's page) goes too.
    // Only the latest link opens: an earlier one's dismissal stops where a later link began.
    void _openAfterDismissing(std::function<void()> open);
    void _dismissCurrentViewControllers(std::function<bool()> isLatestLink,
                                        std::function<void()> then);
    void _presentShowPage(const std::shared_ptr<UIViewController>& showPage);
    // Below the header bar by the content's top edge.
    void _placeBlockingView(CGFloat contentTop);
    CGFloat _bannerParkedConstant() const;
    void _openLiveBanner();

    bool animateOnDisplay_;
    std::shared_ptr<QVDashboardDataSource> dashboardDataSource_;
    std::shared_ptr<QVLoadingView> loadingView_;
    std::weak_ptr<QVActionSheetViewController> currentActionSheet_;
    CGFloat topSpacing_ = 0;
    std::shared_ptr<QVPullToRefresh> pullToRefresh_;
    bool isInitialLoad_ = true;
    bool forceDataRefresh_ = false;
    bool isLiveNowDisplayed_ = false;
    // The collection has shown loaded data: its sections may be inserted and deleted.
    bool collectionLoaded_ = false;
    QVLatestLoad latest_;
    // The links handled: only the latest one opens its screen.
    QVLatestLoad links_;
    NSNotificationCenter::Observation historyEmptiedObservation_;
    NSNotificationCenter::Observation broadcastObservation_;
    NSNotificationCenter::Observation becameActiveObservation_;
    NSNotificationCenter::Observation historyUpdatedObservation_;
};

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "app/DataSources/QVShowsScrollDelegate.h"
#include "app/Helpers/QVLatestLoad.h"
#include "platform/ads/AdBannerViewDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/promise/Promise.h"

class NSLayoutConstraint;
class QVActionSheetViewController;
class QVLoadingView;
class QVPullToRefresh;
class QVRefreshingView;
class QVShowDataSource;
class QVSingleShow;
class QVUserHistoryRecord;
class UIButton;
class UICollectionView;
class UILabel;

// The page of one show: hero, episodes, extras and further sections under a header bar that
// fades in as the page scrolls. Opened from a tile with a zoom-in from the tile's frame, it loads
// the show and the viewer's watch positions behind a loading overlay, refreshes by pulling,
// plays what is tapped and shows the synopsis and the episode details as sheets.
class QVShowViewController : public QVBaseViewController,
                             public QVSectionsSelectionDelegate,
                             public QVShowsScrollDelegate,
                             public AdBannerViewDelegate {
  public:
    // Each step of the zoom-in.
    static constexpr double kZoomStepDuration = 0.3;
    static constexpr double kHeaderInDuration = 0.3;
    // How much of the hero the zoom's middle step shows, and how far above the centre it sits.
    static constexpr CGFloat kZoomShrink = 0.65;
    static constexpr CGFloat kZoomLift = 32;
    static constexpr CGFloat kMaximumHeaderAlpha = 0.95;

    QVShowViewController(std::string showId, std::optional<std::string> title);
    // From a tile: the zoom-in starts from its frame (window coordinates).
    QVShowViewController(std::string showId, std::optional<std::string> title,
                         CGRect startingFrameForCellOverlay);
    // From a link: the video (if any) plays once the page has loaded.
    QVShowViewController(std::string showId, std::optional<std::string> title,
                         std::optional<std::string> initialVideoId);
    ~QVShowViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    bool modalPresentationCapturesStatusBarAppearance() const override { return true; }

    void closeTapped(UIButton* sender);
    void backTapped(UIButton* sender);
    void moreInformationTapped(UIButton* sender);

    void loadWithAnimation();
    void loadWithoutAnimation();
    void loadDataWithLoadingAnimation(bool animate);
    Promise<void> dataPromiseByRefreshingData();
    void applicationDidBecomeActive();
    void animateHeaderIn();

    void didSelectShow(const std::shared_ptr<QVShow>& show, CGRect frame) override;
    bool respondsToDidSelectShow() const override { return true; }
    void didSelectVideo(const std::shared_ptr<QVVideoObject>& video) override;
    bool respondsToDidSelectVideo() const override { return true; }
    void didSelectMoreInformationForVideo(const std::shared_ptr<QVVideoObject>& video,
                                          bool isExtra) override;
    bool respondsToDidSelectMoreInformationForVideo() const override { return true; }
    bool respondsToDidSelectLiveBroadcast() const override { return true; }

    void didScrollDown() override;
    void didScrollUp() override;
    void didScrollToTop() override;

    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

    const std::string& showId() const { return showId_; }
    const std::optional<std::string>& showTitle() const { return showTitle_; }
    const std::optional<std::string>& initialVideoId() const { return initialVideoId_; }
    // The video still to play once the page is loaded and on screen.
    const std::optional<std::string>& videoId() const { return videoId_; }
    CGRect cellOverlayStartingFrame() const { return cellOverlayStartingFrame_; }
    const std::shared_ptr<QVSingleShow>& showPage() const { return showPage_; }
    const std::shared_ptr<QVShowDataSource>& showDataSource() const { return showDataSource_; }
    const std::map<std::string, std::shared_ptr<QVUserHistoryRecord>>& historyData() const {
        return historyData_;
    }
    const std::shared_ptr<QVLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<QVActionSheetViewController>& currentActionSheet() const {
        return currentActionSheet_;
    }
    bool isInitialLoad() const { return isInitialLoad_; }
    bool forceDataRefresh() const { return forceDataRefresh_; }
    bool hasSentPageView() const { return hasSentPageView_; }
    bool shouldDisplayHeader() const { return shouldDisplayHeader_; }
    // The zoom-in is running.
    bool isZoomingIn() const {
        return stage_ == Stage::ZoomingIn || stage_ == Stage::ZoomingInOnScreen;
    }

    // Outlets.
    std::weak_ptr<UICollectionView> collectionView;
    std::weak_ptr<QVRefreshingView> refreshingView;
    std::weak_ptr<NSLayoutConstraint> refreshingViewHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> collectionTopConstraint;
    std::weak_ptr<UIView> blockingView;
    std::weak_ptr<UIView> showHeaderView;
    std::weak_ptr<UILabel> showHeaderTitleLabel;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIButton> moreInformationButton;
    std::weak_ptr<UIButton> backButton;
    std::weak_ptr<UIView> whiteBackgroundView;
    std::weak_ptr<UIView> cellOverlayView;
    std::weak_ptr<NSLayoutConstraint> showHeaderTopConstraint;
    std::weak_ptr<NSLayoutConstraint> closeButtonTrailingConstraint;
    std::weak_ptr<NSLayoutConstraint> cellOverlayLeadingConstraint;
    std::weak_ptr<NSLayoutConstraint> cellOverlayTopConstraint;
    std::weak_ptr<NSLayoutConstraint> cellOverlayHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> cellOverlayWidthConstraint;

  private:
    CGFloat _offset() const;
    bool _showHasSynopsis() const;
    void _showMoreInformationButtonIfAtTop();
    void _setHeaderAlpha(CGFloat alpha);
    void _loadSucceeded(std::shared_ptr<QVSingleShow> page);
    void _sendPageView();
    void _playPendingVideo();
    void _presentSheet(const std::shared_ptr<QVBaseViewController>& content);
    void _zoomToMiddle();
    void _zoomToHero();
    void _crossFadeToPage();

    // The zoom-in from a tile runs from the load of the view to the page's first load, and the
    // page may appear while it runs.
    enum class Stage { OffScreen, OnScreen, ZoomingIn, ZoomingInOnScreen };
    bool _isOnScreen() const {
        return stage_ == Stage::OnScreen || stage_ == Stage::ZoomingInOnScreen;
    }
    void _beginZoomIn();
    void _endZoomIn();
    void _appeared();
    void _disappeared();

    std::string showId_;
    std::optional<std::string> showTitle_;
    std::optional<std::string> initialVideoId_;
    std::optional<std::string> videoId_;
    CGRect cellOverlayStartingFrame_ = CGRectZero;
    std::shared_ptr<QVSingleShow> showPage_;
    std::shared_ptr<QVShowDataSource> showDataSource_;
    std::shared_ptr<QVPullToRefresh> pullToRefresh_;
    std::map<std::string, std::shared_ptr<QVUserHistoryRecord>> historyData_;
    std::shared_ptr<QVLoadingView> loadingView_;
    std::shared_ptr<QVActionSheetViewController> currentActionSheet_;
    bool isInitialLoad_ = false;
    bool forceDataRefresh_ = false;
    bool hasSentPageView_ = false;
    bool shouldDisplayHeader_ = false;
    Stage stage_ = Stage::OffScreen;
    QVLatestLoad latest_;
    NSNotificationCenter::Observation becameActive_;
    NSNotificationCenter::Observation historyUpdated_;
};

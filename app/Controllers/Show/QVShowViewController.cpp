/*
 * Runs a show's page. It starts with a placeholder show, optionally zooms in from the tapped
 * cell's frame through four chained animations, then loads the show and the user's history
 * together behind a loading overlay. Once loaded, it merges history into every episode and extra
 * and hands the page to the data source. stage_ combines two facts, whether the page is on screen
 * and whether the zoom is running, and the appear, disappear and zoom steps update it. Scroll
 * callbacks from the data source move and fade the header. Sheets go through the window helper one
 * at a time. A video id given at creation plays once the page is loaded and visible.
 */
#include "app/Controllers/Show/QVShowViewController.h"

#include <algorithm>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Controllers/Show/QVEpisodeMoreInfoViewController.h"
#include "app/Controllers/Show/QVShowSynopsisViewController.h"
#include "app/DataSources/QVShowDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVPullToRefresh.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVSingleShow.h"
#include "shared/Models/QVUserHistoryRecords.h"

namespace {

// Comma-joins without a leading comma: {"a", "b"} gives "a,b" and an empty list gives "".
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& value : values) {
        text += (text.empty() ? "" : ",") + value;
    }
    return text;
}

}  // namespace

QVShowViewController::QVShowViewController(std::string showIdentifier,
                                           std::optional<std::string> title)
    : QVBaseViewController("QVShowViewController"),
      showId_(std::move(showIdentifier)),
      showTitle_(std::move(title)) {}

QVShowViewController::QVShowViewController(std::string showIdentifier,
                                           std::optional<std::string> title,
                                           CGRect startingFrameForCellOverlay)
    : QVShowViewController(std::move(showIdentifier), std::move(title)) {
    // A frame other than CGRectZero makes viewDidLoad run the zoom-in from it.
    cellOverlayStartingFrame_ = startingFrameForCellOverlay;
}

QVShowViewController::QVShowViewController(std::string showIdentifier,
                                           std::optional<std::string> title,
                                           std::optional<std::string> initialVideoId)
    : QVShowViewController(std::move(showIdentifier), std::move(title)) {
    // videoId_ is the copy that _playPendingVideo consumes and clears.
    videoId_ = initialVideoId;
    initialVideoId_ = std::move(initialVideoId);
}

QVShowViewController::~QVShowViewController() {
    // The window helper holds the sheet, so it is taken off the window without animation when the
    // page goes.
    if (currentActionSheet_) {
        QVWindowHelper::sharedInstance()->removeViewController(currentActionSheet_.get(), false);
    }
}

void QVShowViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // The first viewWillAppear skips its reload because the load below has already started one,
    // and that first fetch is forced.
    isInitialLoad_ = true;
    forceDataRefresh_ = true;
    const auto root = view();
    whiteBackgroundView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    moreInformationButton.lock()->setHidden(true);
    const auto header = showHeaderView.lock();
    header->setBackgroundColor(QVStyleHelper::headerBackgroundColor());
    root->bringSubviewToFront(header.get());
    showHeaderTitleLabel.lock()->setAlpha(0);

    const auto self = sharedAs<QVShowViewController>();
    showDataSource_ = std::make_shared<QVShowDataSource>();
    showDataSource_->setSelectionDelegate(self);
    showDataSource_->setShowsScrollDelegate(self);
    showDataSource_->setAdBannerDelegate(self);
    // A pull to refresh forces a fresh fetch and reloads without the overlay's load animation.
    pullToRefresh_ = std::make_shared<QVPullToRefresh>(
        QVPullToRefresh::Parts{root, refreshingView, collectionTopConstraint,
                               refreshingViewHeightConstraint},
        weakly(self, [](QVShowViewController& page) {
            page.forceDataRefresh_ = true;
            page.loadDataWithLoadingAnimation(false);
        }));
    showDataSource_->setPullToRefresh(pullToRefresh_);
    const auto list = collectionView.lock();
    showDataSource_->registerWithCollectionView(*list);

    list->setBackgroundColor(UIColor::clearColor());
    blockingView.lock()->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    closeButtonTrailingConstraint.lock()->setConstant(QVStyleHelper::showTitlesIndent());
    // The header starts clear over the hero; the scroll callbacks give it color.
    header->setBackgroundColor(UIColor::clearColor());
    dividerView.lock()->setBackgroundColor(UIColor::clearColor());
    const auto navigation = navigationController();
    // As the navigation stack's only page there is nothing to go back to, so the back button goes.
    if (navigation && navigation->viewControllers().size() == 1) {
        backButton.lock()->removeFromSuperview();
    }
    cellOverlayView.lock()->setBackgroundColor(QVStyleHelper::charcoalBlackColor());

    // The placeholder carries only the id and the given title, so the list and header have
    // something to show before the load ends.
    auto placeholder = std::make_shared<QVShow>();
    placeholder->showId = showId_;
    placeholder->name = showTitle_;
    showDataSource_->setupWithShow(placeholder);
    root->bringSubviewToFront(header.get());

    if (!(cellOverlayStartingFrame_ == CGRectZero)) {
        loadWithAnimation();
    } else {
        loadWithoutAnimation();
    }
    // Coming back to the foreground reloads the page, under the rules in
    // applicationDidBecomeActive.
    becameActive_ = NSNotificationCenter::defaultCenter().observe(
        UIApplicationDidBecomeActiveNotification, nullptr,
        weakly(self, [](QVShowViewController& page, const NSNotification&) {
            page.applicationDidBecomeActive();
        }));
}

// Zoom step one: the page's own views are hidden or transparent and the background is clear. The
// overlay is set to the tapped cell's frame at alpha 0.4 and then fades to fully opaque.
void QVShowViewController::loadWithAnimation() {
    _beginZoomIn();
    refreshingView.lock()->setHidden(true);
    blockingView.lock()->setHidden(true);
    collectionView.lock()->setAlpha(0);
    showHeaderView.lock()->setAlpha(0);
    view()->setBackgroundColor(UIColor::clearColor());
    whiteBackgroundView.lock()->setAlpha(0.1);
    const auto overlay = cellOverlayView.lock();
    overlay->setAlpha(0.4);
    overlay->setHidden(false);
    cellOverlayLeadingConstraint.lock()->setConstant(cellOverlayStartingFrame_.origin.x);
    cellOverlayTopConstraint.lock()->setConstant(cellOverlayStartingFrame_.origin.y);
    cellOverlayWidthConstraint.lock()->setConstant(cellOverlayStartingFrame_.size.width);
    cellOverlayHeightConstraint.lock()->setConstant(cellOverlayStartingFrame_.size.height);
    // Lays the overlay out at the cell's frame now, so the next steps animate from there rather
    // than from zero.
    view()->layoutIfNeeded();
    UIView::animate(
        kZoomStepDuration, [overlay] { overlay->setAlpha(1); },
        weakly(sharedAs<QVShowViewController>(),
               [](QVShowViewController& page, bool) { page._zoomToMiddle(); }));
}

// Zoom step two: a cell narrower than the screen is resized to kZoomShrink of the hero size and
// centered vertically, raised by kZoomLift. An overlay left of the screen's middle is centered
// horizontally, so a 300-wide overlay on a 375 screen gets 37.5. Otherwise its leading constant is
// halved.
void QVShowViewController::_zoomToMiddle() {
    const CGSize hero = QVStyleHelper::showHeroCellSizeDisplayingImage(true);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (cellOverlayStartingFrame_.size.width < screen.width) {
        const CGFloat height = kZoomShrink * hero.height;
        const CGFloat width = kZoomShrink * hero.width;
        cellOverlayHeightConstraint.lock()->setConstant(height);
        cellOverlayWidthConstraint.lock()->setConstant(width);
        cellOverlayTopConstraint.lock()->setConstant(screen.height / 2 - (height / 2 + kZoomLift));
    }
    const auto leading = cellOverlayLeadingConstraint.lock();
    const CGFloat width = cellOverlayWidthConstraint.lock()->constant();
    leading->setConstant(leading->constant() < screen.width / 2 ? screen.width / 2 - width / 2
                                                                : leading->constant() / 2);
    const auto self = sharedAs<QVShowViewController>();
    UIView::animate(
        kZoomStepDuration, 0, UIViewAnimationOptionCurveEaseIn,
        [self] {
            self->whiteBackgroundView.lock()->setAlpha(0.5);
            self->view()->layoutIfNeeded();
        },
        weakly(self, [](QVShowViewController& page, bool) { page._zoomToHero(); }));
}

// Zoom step three: the overlay grows to the hero's size at the top-left as the white background
// becomes opaque.
void QVShowViewController::_zoomToHero() {
    const CGSize hero = QVStyleHelper::showHeroCellSizeDisplayingImage(true);
    cellOverlayLeadingConstraint.lock()->setConstant(0);
    cellOverlayTopConstraint.lock()->setConstant(0);
    cellOverlayWidthConstraint.lock()->setConstant(hero.width);
    cellOverlayHeightConstraint.lock()->setConstant(hero.height);
    const auto self = sharedAs<QVShowViewController>();
    UIView::animate(
        kZoomStepDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [self] {
            self->whiteBackgroundView.lock()->setAlpha(1);
            self->view()->layoutIfNeeded();
        },
        weakly(self, [](QVShowViewController& page, bool) { page._crossFadeToPage(); }));
}

// Zoom step four: the page fades in over the overlay, then the zoom-only views are hidden, the
// refresh and blocking views return and the load starts.
void QVShowViewController::_crossFadeToPage() {
    const auto self = sharedAs<QVShowViewController>();
    UIView::animate(
        kZoomStepDuration,
        [self] {
            self->cellOverlayView.lock()->setAlpha(0);
            self->collectionView.lock()->setAlpha(1);
            self->showHeaderView.lock()->setAlpha(1);
        },
        weakly(self, [](QVShowViewController& page, bool) {
            page._endZoomIn();
            page.whiteBackgroundView.lock()->setHidden(true);
            page.cellOverlayView.lock()->setHidden(true);
            page.refreshingView.lock()->setHidden(false);
            page.blockingView.lock()->setHidden(false);
            page.loadDataWithLoadingAnimation(true);
        }));
}

// Also the reload used when the history changes and when the app becomes active.
void QVShowViewController::loadWithoutAnimation() {
    cellOverlayView.lock()->setHidden(true);
    whiteBackgroundView.lock()->setHidden(true);
    refreshingView.lock()->setHidden(false);
    blockingView.lock()->setHidden(false);
    loadDataWithLoadingAnimation(true);
}

// The overlay's top is the hero height plus a shift, less the list's offset, never below 0. A
// 300-high hero on a phone at offset 0 gives 240, and offset 400 gives 0. Its data comes from
// dataPromiseByRefreshingData, or an already fulfilled promise if the page has gone.
void QVShowViewController::loadDataWithLoadingAnimation(bool animate) {
    // One overlay at a time: a new load takes the place of the one before.
    if (loadingView_) {
        loadingView_->removeFromSuperview();
    }
    const CGFloat heroHeight = QVStyleHelper::showHeroCellSizeDisplayingImage(true).height;
    const CGFloat shift = isPhone() ? -60 : -3;
    loadingView_ = QVLoadingView::initWithSuperview(
        *view(), std::max<CGFloat>(heroHeight + shift - _offset(), 0), true, true,
        weaklyOr(
            sharedAs<QVShowViewController>(), [] { return Promise<void>::fulfilled(); },
            &QVShowViewController::dataPromiseByRefreshingData));
    loadingView_->startLoadingWithLoadAnimation(animate, false);
}

// Fetches the show, forced only when forceDataRefresh_ is set, together with freshly refreshed
// history. Success hands the show to _loadSucceeded. Any failure sends the error page view and
// ends the refresh.
Promise<void> QVShowViewController::dataPromiseByRefreshingData() {
    const auto self = sharedAs<QVShowViewController>();
    latest_.start();
    // A failed pull to refresh ends, as a successful one does.
    auto endRefreshing = latest_.continuation(
        weakly(self, [](QVShowViewController& page) { page.pullToRefresh_->endRefreshing(); }));
    return allOf(QVContentDataManager::getShowByIdentifier(showId_, forceDataRefresh_),
                 QVContentDataManager::getUserHistoryByRefreshingData(true))
        .then(latest_.continuation(
            weakly(self, [](QVShowViewController& page,
                            const auto& results) { page._loadSucceeded(std::get<0>(results)); })))
        .catchError([endRefreshing](const NSError&) {
            QVAnalyticsHelper::sendPageViewForErrorMessage(QVAnalyticsErrorMessage::ShowPage);
            endRefreshing();
        });
}

void QVShowViewController::_loadSucceeded(std::shared_ptr<QVSingleShow> page) {
    // The old page is dropped before the history is read, and the new one is set only afterwards.
    showPage_ = nullptr;
    historyData_ = QVContentDataManager::allHistoryRecords();
    showPage_ = std::move(page);
    if (!showPage_ || !showPage_->show) {
        return;
    }
    const auto& show = showPage_->show;
    for (const auto* videos : {&show->episodes, &show->extras}) {
        for (const auto& video : *videos) {
            // A video without an id is looked up under "", and a video with no record gets a null
            // history.
            const auto found = historyData_.find(video->videoId.value_or(""));
            video->history = found != historyData_.end() ? found->second : nullptr;
        }
    }
    // The information button appears only while the list is at or above its top.
    if (_offset() <= 0) {
        _showMoreInformationButtonIfAtTop();
    }
    showDataSource_->setupWithShowPage(showPage_);
    pullToRefresh_->endRefreshing();
    collectionView.lock()->reloadData();
    _sendPageView();
    showHeaderTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::BarTitle, show->name.value_or("")));
    _playPendingVideo();
}

// Sends the page view at most once per page controller, on the first successful load.
void QVShowViewController::_sendPageView() {
    if (hasSentPageView_) {
        return;
    }
    hasSentPageView_ = true;
    const auto& show = showPage_->show;
    // A show without genres or a channel sends empty values.
    const QVAnalyticsParameters parameters = {{"show-id", show->showId.value_or("")},
                                              {"show-title", show->name.value_or("")},
                                              {"genre-id", joined(show->genres)},
                                              {"tv-channel", show->channel.value_or("")}};
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::ShowPage, parameters, parameters);
}

void QVShowViewController::_playPendingVideo() {
    // Played once the page is loaded and on screen with nothing over it, so that the player's
    // presentation is never refused and the video lost.
    if (!videoId_ || !showPage_ || !_isOnScreen() || presentedViewController()) {
        return;
    }
    // The id is cleared before selecting, so the video plays once even if a later load or
    // appearance calls this again.
    const std::string video = *videoId_;
    videoId_.reset();
    showDataSource_->selectVideoWithId(video);
}

void QVShowViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // History updates are observed only while the page is showing; viewWillDisappear cancels this.
    historyUpdated_ = NSNotificationCenter::defaultCenter().observe(
        kQVUserHistoryDidUpdate, nullptr,
        weakly(sharedAs<QVShowViewController>(),
               [](QVShowViewController& page, const NSNotification&) {
                   page.loadWithoutAnimation();
               }));
    // A page scrolled past the header threshold gets the full header back on returning.
    shouldDisplayHeader_ = _offset() >= QVShowDataSource::kHeaderThreshold;
    if (shouldDisplayHeader_) {
        didScrollUp();
    }
    if (isInitialLoad_) {
        isInitialLoad_ = false;
        return;
    }
    // A return to the page reloads without forcing the fetch and without the load animation.
    forceDataRefresh_ = false;
    loadDataWithLoadingAnimation(false);
}

void QVShowViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    _appeared();
    // The load may have finished before the page was on screen, so the pending video gets another
    // chance once _appeared has updated the stage.
    _playPendingVideo();
}

void QVShowViewController::viewWillDisappear(bool animated) {
    QVBaseViewController::viewWillDisappear(animated);
    _disappeared();
    historyUpdated_.cancel();
}

void QVShowViewController::_beginZoomIn() {
    // Each stage method changes one of the two facts and keeps the other as _isOnScreen or
    // isZoomingIn reports it; disappearing during the zoom, for instance, gives ZoomingIn.
    stage_ = _isOnScreen() ? Stage::ZoomingInOnScreen : Stage::ZoomingIn;
}

void QVShowViewController::_endZoomIn() {
    stage_ = _isOnScreen() ? Stage::OnScreen : Stage::OffScreen;
}

void QVShowViewController::_appeared() {
    stage_ = isZoomingIn() ? Stage::ZoomingInOnScreen : Stage::OnScreen;
}

void QVShowViewController::_disappeared() {
    stage_ = isZoomingIn() ? Stage::ZoomingIn : Stage::OffScreen;
}

void QVShowViewController::applicationDidBecomeActive() {
    // Not under the player (it reloads the page when it closes) nor in the middle of the zoom.
    if (isZoomingIn() || presentedViewController()) {
        return;
    }
    forceDataRefresh_ = false;
    loadWithoutAnimation();
}

CGFloat QVShowViewController::_offset() const {
    const auto list = collectionView.lock();
    // Gives 0 once the list is gone.
    return list ? list->contentOffset().y : 0;
}

bool QVShowViewController::_showHasSynopsis() const {
    // The loaded page's show: the data source holds the placeholder until the page is set up.
    const auto& show = showPage_ ? showPage_->show : nullptr;
    return show && show->synopsis && !show->synopsis->empty();
}

void QVShowViewController::_showMoreInformationButtonIfAtTop() {
    if (_showHasSynopsis()) {
        // The button shows only on phones, and only for a show with a synopsis.
        moreInformationButton.lock()->setHidden(!isPhone());
    }
}

// One alpha fades the header's background, its divider and its title together.
void QVShowViewController::_setHeaderAlpha(CGFloat alpha) {
    showHeaderView.lock()->setBackgroundColor(
        QVStyleHelper::headerBackgroundColor()->colorWithAlphaComponent(alpha));
    dividerView.lock()->setBackgroundColor(
        QVStyleHelper::blackColor()->colorWithAlphaComponent(alpha));
    showHeaderTitleLabel.lock()->setAlpha(alpha);
}

void QVShowViewController::didScrollDown() {
    // The header moves with the content: at offset 30 its top is −30.
    showHeaderTopConstraint.lock()->setConstant(-_offset());
}

// The scrolled-up header is fully opaque, loses the information button and slides back to the top.
void QVShowViewController::didScrollUp() {
    showHeaderView.lock()->setBackgroundColor(QVStyleHelper::headerBackgroundColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    showHeaderTitleLabel.lock()->setAlpha(1);
    moreInformationButton.lock()->setHidden(true);
    animateHeaderIn();
}

// Pulled past the top, as at y of −20, the header drops 20 with the content and its alpha is 0.
// Otherwise the alpha grows with y over the header threshold, capped at kMaximumHeaderAlpha, so y
// at half the threshold gives 0.5 if the cap allows.
void QVShowViewController::didScrollToTop() {
    const CGFloat y = _offset();
    if (y < 0) {
        _showMoreInformationButtonIfAtTop();
        showHeaderTopConstraint.lock()->setConstant(-y);
    } else {
        animateHeaderIn();
    }
    _setHeaderAlpha(std::min(std::max<CGFloat>(y, 0) / QVShowDataSource::kHeaderThreshold,
                             kMaximumHeaderAlpha));
}

void QVShowViewController::animateHeaderIn() {
    showHeaderTopConstraint.lock()->setConstant(0);
    const auto root = view();
    UIView::animate(kHeaderInDuration, [root] { root->layoutIfNeeded(); });
}

void QVShowViewController::closeTapped(UIButton* /*sender*/) {
    // Nothing happens when the page is not in a navigation controller.
    if (const auto navigation = navigationController()) {
        navigation->dismissViewControllerAnimated(true);
    }
}

void QVShowViewController::backTapped(UIButton* /*sender*/) {
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void QVShowViewController::moreInformationTapped(UIButton* /*sender*/) {
    if (showPage_ && showPage_->show) {
        _presentSheet(std::make_shared<QVShowSynopsisViewController>(showPage_->show));
    }
}

void QVShowViewController::didSelectShow(const std::shared_ptr<QVShow>& show, CGRect /*frame*/) {
    if (const auto navigation = navigationController(); navigation && show) {
        // The new page gets no starting frame, so it loads without the zoom. A show without an id
        // passes "".
        navigation->pushViewController(
            std::make_shared<QVShowViewController>(show->showId.value_or(""), show->name), true);
    }
}

void QVShowViewController::didSelectVideo(const std::shared_ptr<QVVideoObject>& video) {
    // When the player closes, pads rebuild and reload the page, while phones leave the list as it
    // is.
    const auto reloadPage =
        weakly(sharedAs<QVShowViewController>(), [](QVShowViewController& page) {
            if (!isPhone() && page.showPage_) {
                page.showDataSource_->setupWithShowPage(page.showPage_);
                page.collectionView.lock()->reloadData();
            }
        });
    presentViewController(std::make_shared<QVVideoPlayerViewController>(
                              video,
                              [reloadPage](const std::shared_ptr<QVVideoObject>& closed) {
                                  // The player may have moved on to the next episode.
                                  if (closed) {
                                      closed->history =
                                          QVContentDataManager::currentProgressForVideoWithId(
                                              closed->videoId.value_or(""));
                                  }
                                  reloadPage();
                              }),
                          true);
}

void QVShowViewController::didSelectMoreInformationForVideo(
    const std::shared_ptr<QVVideoObject>& video, bool isExtra) {
    const auto& show = showPage_ ? showPage_->show : nullptr;
    // Before the page has loaded the sheet gets an empty show name.
    _presentSheet(std::make_shared<QVEpisodeMoreInfoViewController>(
        video, show ? show->name.value_or("") : "", isExtra));
}

void QVShowViewController::_presentSheet(const std::shared_ptr<QVBaseViewController>& content) {
    // Only one sheet at a time: the previous one leaves without animation before the new one is
    // added with animation, and the reference is kept so the destructor can remove it.
    if (currentActionSheet_) {
        QVWindowHelper::sharedInstance()->removeViewController(currentActionSheet_.get(), false);
    }
    currentActionSheet_ = std::make_shared<QVActionSheetViewController>(content);
    QVWindowHelper::sharedInstance()->addActionSheetViewController(currentActionSheet_, true);
}

void QVShowViewController::didFailToReceiveAdWithError(AdBannerView& /*bannerView*/,
                                                       const NSError& /*error*/) {
    collectionView.lock()->reloadData();
}

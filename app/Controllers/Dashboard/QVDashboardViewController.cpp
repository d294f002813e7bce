/*
 * Runs the signed-in home screen: viewDidLoad builds the data source, pull to refresh and loading
 * overlay and starts two observations that are never cancelled, and each appearance registers the
 * data source and asks the overlay to load, which calls dataPromise to fetch the dashboard and
 * history and fill the collection. The promoted live broadcast is read from a replaceable source
 * on each change notification and shown as a sliding banner on a pad or as section 0 of the
 * collection on a phone, with isLiveNowDisplayed_ and collectionLoaded_ choosing between insert,
 * delete and reload. Header buttons present tools through QVSheetOrStack, keeping a pad's sheet
 * weakly, and deep links first clear whatever is shown so that only the newest link opens its
 * screen.
 */
#include "app/Controllers/Dashboard/QVDashboardViewController.h"

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Base/QVModalNavigationViewController.h"
#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Base/QVSettingsNavigationController.h"
#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Dashboard/QVNotificationAlertViewController.h"
#include "app/Controllers/Live/QVLivestreamViewController.h"
#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Controllers/Search/QVSearchViewController.h"
#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/DataSources/QVDashboardDataSource.h"
#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVHeaderView.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVPullToRefresh.h"
#include "app/Views/QVRefreshingView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Controllers/Live/QVLiveBroadcastController.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Helpers/QVUserDefaultsHelper.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "shared/Models/QVShow.h"
#include "shared/Models/QVVideoCloudRendition.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

// Answers null when there is no shared delegate, so callers of the source must handle a missing
// controller.
std::shared_ptr<QVLiveBroadcastController> applicationLiveBroadcastController() {
    const auto delegate = QVAppDelegate::sharedDelegate();
    return delegate ? delegate->liveBroadcastController() : nullptr;
}

}  // namespace

// The live source starts as the application's controller; being a public field it can be replaced
// before a load or broadcast change reads it.
QVDashboardViewController::QVDashboardViewController(bool animateOnDisplay)
    : liveBroadcastControllerSource(applicationLiveBroadcastController),
      animateOnDisplay_(animateOnDisplay) {}

namespace {

// Depth first: the view itself is checked before its subviews, which are searched in order, and
// the first match wins; answers null when nothing in the tree matches.
std::shared_ptr<UIView> descendantWithIdentifier(const std::shared_ptr<UIView>& view,
                                                 const std::string& identifier) {
    if (view->accessibilityIdentifier == identifier) {
        return view;
    }
    for (const auto& subview : view->subviews()) {
        if (auto found = descendantWithIdentifier(subview, identifier)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Loads a fresh copy of the nib with no owner, so no outlets are wired and the live screen is
// untouched, lays it out at `bounds`, and converts the logo's bounds into the root's coordinates.
// Answers CGRectZero when the nib yields no view or either identifier is missing.
CGRect QVDashboardViewController::headerLogoFrame(const CGRect& bounds) {
    const auto root = UINib::loadNibNamed("QVDashboardViewController", nullptr).firstView();
    if (!root) {
        return CGRectZero;
    }
    root->setFrame(bounds);
    // The constraints must resolve before the conversion; without this the logo would still report
    // its unconstrained frame.
    root->layoutIfNeeded();
    const auto header = descendantWithIdentifier(root, "headerView");
    const auto logo = header ? descendantWithIdentifier(header, "logoImageView") : nullptr;
    return logo ? root->convertRectFromView(logo->bounds(), logo.get()) : CGRectZero;
}

void QVDashboardViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // The first load goes to the service: viewDidAppear's first pass leaves this flag as set here,
    // and only later appearances clear it.
    forceDataRefresh_ = true;
    const auto header = headerView.lock();
    header->setBackgroundColor(QVStyleHelper::headerBackgroundColor());
    header->setHeaderDelegate(sharedAs<QVDashboardViewController>());

    // Parks the banner off screen on every device, using its current width: with the nib's
    // 340-point banner the constant is -(340 + 24) = -364. Only a pad then makes it tappable.
    iPadLiveViewTrailingConstraint.lock()->setConstant(_bannerParkedConstant());
    if (isPad()) {
        auto tap = std::make_shared<UITapGestureRecognizer>(
            sharedAs<QVDashboardViewController>(), &QVDashboardViewController::_openLiveBanner);
        iPadLiveView.lock()->addGestureRecognizer(tap);
    }

    dashboardDataSource_ = std::make_shared<QVDashboardDataSource>();
    // The header's height (64 in the nib) is the data source's top inset, as the collection itself
    // is pinned at the root's top under the header.
    dashboardDataSource_->topInset = header->frame().size.height;
    dashboardDataSource_->setSelectionDelegate(sharedAs<QVDashboardViewController>());
    // The parts are the root view, the refreshing bar and the collection's top constraint; a pull
    // forces a service reload and starts a load without the load animation.
    pullToRefresh_ = std::make_shared<QVPullToRefresh>(
        QVPullToRefresh::Parts{view(), refreshingView, collectionTopConstraint, {}},
        weakly(sharedAs<QVDashboardViewController>(), [](QVDashboardViewController& screen) {
            screen.forceDataRefresh_ = true;
            screen._loadDataWithAnimation(false);
        }));
    // As the bar pushes the content down, the blocking view is moved with the content's top edge.
    pullToRefresh_->setContentTopDidMove(weakly(
        sharedAs<QVDashboardViewController>(),
        [](QVDashboardViewController& screen, CGFloat top) { screen._placeBlockingView(top); }));
    dashboardDataSource_->setPullToRefresh(pullToRefresh_);

    // The header's bottom edge, e.g. origin 0 plus height 64 gives 64; the loading overlay starts
    // there.
    topSpacing_ = header->frame().origin.y + header->frame().size.height;
    isInitialLoad_ = true;
    QVSessionState::sharedState()->updatePushNotificationDetails();

    const auto self = sharedAs<QVDashboardViewController>();
    // The overlay runs dataPromise for each load it starts; an already fulfilled promise is the
    // alternative weaklyOr is given in its place.
    loadingView_ =
        QVLoadingView::initWithSuperview(*view(), topSpacing_, false, true,
                                         weaklyOr(
                                             self, [] { return Promise<void>::fulfilled(); },
                                             &QVDashboardViewController::dataPromise));

    // Without the flag the views keep their nib alphas and appear at once.
    if (animateOnDisplay_) {
        displayViewWithAnimation();
    }

    // These two observations are never cancelled here, so history emptying and broadcast changes
    // reach the screen even while other screens cover it.
    auto& center = NSNotificationCenter::defaultCenter();
    historyEmptiedObservation_ =
        center.observe(kQVUserHistoryDidBecomeEmpty, nullptr,
                       weakly(self, [](QVDashboardViewController& screen, const NSNotification&) {
                           screen._userHistoryBecameEmpty();
                       }));
    broadcastObservation_ =
        center.observe(QVLiveBroadcastDidChangeNotification, nullptr,
                       weakly(self, [](QVDashboardViewController& screen, const NSNotification&) {
                           screen._broadcastDidChange();
                       }));
}

// Hides the collection, overlay, blocking view and bar, then fades the collection and overlay in
// over 0.6 s; the blocking view and bar become visible only when that fade completes, and the bar
// takes its charcoal colour then.
void QVDashboardViewController::displayViewWithAnimation() {
    headerView.lock()->fadeInButtons();
    const auto collection = collectionView.lock();
    const auto blocking = blockingView.lock();
    const auto bar = refreshingView.lock();
    collection->setAlpha(0);
    loadingView_->setAlpha(0);
    blocking->setAlpha(0);
    bar->setAlpha(0);
    view()->setBackgroundColor(QVStyleHelper::blackColor());
    const auto overlay = loadingView_;
    UIView::animate(
        kFadeInDuration,
        [collection, overlay] {
            collection->setAlpha(1);
            overlay->setAlpha(1);
        },
        [blocking, bar](bool) {
            blocking->setAlpha(1);
            bar->setAlpha(1);
            bar->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
        });
}

// These observations are made anew on each appearance and cancelled in viewWillDisappear, so
// becoming active and history updates trigger reloads only while the dashboard is on screen.
void QVDashboardViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    const std::weak_ptr<QVDashboardViewController> weakSelf = sharedAs<QVDashboardViewController>();
    auto& center = NSNotificationCenter::defaultCenter();
    becameActiveObservation_ =
        center.observe(UIApplicationDidBecomeActiveNotification, nullptr,
                       weakly(weakSelf, [](QVDashboardViewController& self, const NSNotification&) {
                           self.applicationDidBecomeActive();
                       }));
    historyUpdatedObservation_ =
        center.observe(kQVUserHistoryDidUpdate, nullptr,
                       weakly(weakSelf, [](QVDashboardViewController& self, const NSNotification&) {
                           self._refreshUserHistory();
                       }));
}

void QVDashboardViewController::viewWillDisappear(bool animated) {
    QVBaseViewController::viewWillDisappear(animated);
    becameActiveObservation_.cancel();
    historyUpdatedObservation_.cancel();
}

// The data source is registered with the collection on every appearance. The first appearance
// loads animated with the forced refresh viewDidLoad set; later ones, e.g. coming back from a show
// page, clear the flag and load unanimated from the cache.
void QVDashboardViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    dashboardDataSource_->registerWithCollectionView(*collectionView.lock());
    if (isInitialLoad_) {
        _loadDataWithAnimation(true);
        isInitialLoad_ = false;
    } else {
        forceDataRefresh_ = false;
        _loadDataWithAnimation(false);
    }
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Dashboard, nullptr);
}

// Same as a later appearance: cached data, no load animation.
void QVDashboardViewController::applicationDidBecomeActive() {
    forceDataRefresh_ = false;
    _loadDataWithAnimation(false);
}

// Loads go through the overlay, which in turn calls dataPromise; the one flag is passed for both
// of its animation arguments.
void QVDashboardViewController::_loadDataWithAnimation(bool animated) {
    loadingView_->startLoadingWithLoadAnimation(animated, animated);
}

Promise<void> QVDashboardViewController::dataPromise() {
    const auto self = sharedAs<QVDashboardViewController>();
    // Marks this as the newest load; both handlers below go through latest_, so, as with links_,
    // only the newest load's outcome is let through.
    latest_.start();
    // forceDataRefresh_ is read when the request starts, not when it ends, so a flag change during
    // the request affects only the next load.
    return QVContentDataManager::getDashboardAndHistoryByRefreshingData(forceDataRefresh_)
        .then(latest_.continuation(
            weakly(self,
                   [](QVDashboardViewController& screen, const QVDashboardAndHistory& loaded) {
                       const auto collection = screen.collectionView.lock();
                       // The tuple's first and third elements feed the data source; the second is
                       // not read here.
                       screen.dashboardDataSource_->setupWithDashboardData(std::get<0>(loaded),
                                                                           std::get<2>(loaded));
                       collection->reloadData();
                       // Laid out in place now: the refreshing bar's animation below lays out
                       // whatever still waits for it, and the strip's reused cells would slide
                       // from their old places into their new ones.
                       collection->layoutIfNeeded();
                       // From here on, live-row changes insert or delete section 0 instead of
                       // reloading the whole collection.
                       screen.collectionLoaded_ = true;
                       UIView::animate(kAlphaDuration, [collection] { collection->setAlpha(1); });
                       screen.pullToRefresh_->endRefreshing();
                       // After each successful load the live controller, when there is one,
                       // reloads too.
                       if (const auto live = screen.liveBroadcastControllerSource()) {
                           live->reload();
                       }
                       // Asked only after the content has shown, so the prompt appears over a
                       // filled home screen.
                       screen._presentNotificationPromptIfNeeded();
                   })))
        .catchError(latest_.continuation(
            weakly(self, [](QVDashboardViewController& screen, const NSError&) {
                // The collection fades to transparent, leaving the overlay on its own.
                const auto collection = screen.collectionView.lock();
                UIView::animate(kAlphaDuration, [collection] { collection->setAlpha(0); });
                // A failed pull to refresh ends too: the bar collapses and the content comes back,
                // with the overlay's error over it.
                screen.pullToRefresh_->endRefreshing();
                QVAnalyticsHelper::sendPageViewForErrorMessage(QVAnalyticsErrorMessage::Dashboard);
            })));
}

void QVDashboardViewController::_presentNotificationPromptIfNeeded() {
    // A viewer asked before is never prompted again from here, whatever is on screen.
    if (QVUserDefaultsHelper::hasBeenAskedToEnableNotifications()) {
        return;
    }
    // One prompt at a time, none over another screen (a show a link opened, which the
    // platform would refuse to cover) and none under an alert: one dialog at a time. A later
    // load asks again; the alert's going sends the appearance that loads.
    if (presentedViewController() || QVWindowHelper::sharedInstance()->isShowingAlert()) {
        return;
    }
    auto prompt = std::make_shared<QVNotificationAlertViewController>();
    // Over the home screen, which stays in sight behind its dimmed background.
    prompt->modalPresentationStyle = UIModalPresentationStyle::OverFullScreen;
    presentViewController(prompt, false);
}

// Only a presented QVNotificationAlertViewController is dismissed, without animation; any other
// presented screen, or none, is left alone.
void QVDashboardViewController::withdrawNotificationPrompt() {
    if (const auto prompt = std::dynamic_pointer_cast<QVNotificationAlertViewController>(
            presentedViewController())) {
        prompt->dismissViewControllerAnimated(false);
    }
}

// Live now

void QVDashboardViewController::_broadcastDidChange() {
    // Stores the promoted broadcast (null when there is no controller) in the data source, keeping
    // the previous one so the banner or row can tell a new broadcast from the same one.
    const auto controller = liveBroadcastControllerSource();
    // Compared by pointer below: the same object counts as unchanged, while an equal but distinct
    // object counts as a new broadcast.
    const auto previous = dashboardDataSource_->liveBroadcast();
    if (collectionLoaded_) {
        // The collection takes its counts (after a reload) before the row changes them, so the
        // insertion or deletion below adds up.
        collectionView.lock()->numberOfSections();
    }
    dashboardDataSource_->setLiveBroadcast(controller ? controller->activePromotedBroadcast()
                                                      : nullptr);
    // A pad shows the broadcast as the banner and a phone as section 0 of the collection; the data
    // source already holds the new value for either path.
    if (isPad()) {
        _updateLiveBanner(previous);
    } else {
        _updateLiveRow(previous);
    }
}

// With constraint root.trailing = banner.trailing + c, a 340-point banner gets c = -364: its
// trailing edge 364 points past the screen's, so even its leading edge sits 24 off screen.
// kBannerInset (24) instead puts it 24 inside.
CGFloat QVDashboardViewController::_bannerParkedConstant() const {
    return -(iPadLiveView.lock()->frame().size.width + kBannerInset);
}

// Only a show or hide changes the constant and slides the banner over 0.3 s; a new broadcast while
// shown relabels it in place, and no broadcast while parked does nothing.
void QVDashboardViewController::_updateLiveBanner(
    const std::shared_ptr<QVLiveBroadcast>& previous) {
    const auto broadcast = dashboardDataSource_->liveBroadcast();
    const auto banner = iPadLiveView.lock();
    const auto trailing = iPadLiveViewTrailingConstraint.lock();
    if (!broadcast && isLiveNowDisplayed_) {
        trailing->setConstant(_bannerParkedConstant());
        isLiveNowDisplayed_ = false;
    } else if (broadcast && !isLiveNowDisplayed_) {
        banner->setupWithTitle(broadcast->title, broadcast->displayName);
        trailing->setConstant(kBannerInset);
        isLiveNowDisplayed_ = true;
    } else {
        // Another promoted broadcast while the banner is up: it shows the new one.
        if (broadcast && broadcast != previous) {
            banner->setupWithTitle(broadcast->title, broadcast->displayName);
        }
        return;
    }
    // Animating the root's layout is what moves the banner to its new constant.
    const auto root = view();
    UIView::animate(
        kBannerSlideDuration, 0, UIViewAnimationOptionNone, [root] { root->layoutIfNeeded(); },
        nullptr);
}

// Section 0 is the live row. E.g. no previous broadcast, a new one, and the row absent:
// insertSections({0}) runs and the flag becomes true; the same broadcast again with the row shown
// changes nothing.
void QVDashboardViewController::_updateLiveRow(const std::shared_ptr<QVLiveBroadcast>& previous) {
    const auto broadcast = dashboardDataSource_->liveBroadcast();
    const auto collection = collectionView.lock();
    const bool shown = broadcast != nullptr;
    // Here only the flag is brought in line and the collection reloaded whole.
    if (!collectionLoaded_) {
        // Nothing has been shown yet to insert into or delete from.
        isLiveNowDisplayed_ = shown;
        collection->reloadData();
        return;
    }
    if (!shown && isLiveNowDisplayed_) {
        collection->deleteSections({0});
        isLiveNowDisplayed_ = false;
    } else if (shown && !isLiveNowDisplayed_) {
        collection->insertSections({0});
        isLiveNowDisplayed_ = true;
    } else if (shown && broadcast != previous) {
        // Another promoted broadcast: the row shows (and opens) the new one.
        collection->reloadSections({0});
    }
}

void QVDashboardViewController::_openLiveBanner() {
    // The banner opens whatever broadcast the data source holds now; didSelectLiveBroadcast
    // ignores a null one.
    didSelectLiveBroadcast(dashboardDataSource_->liveBroadcast());
}

// Watch history

void QVDashboardViewController::_refreshUserHistory() {
    // Always asks the service (refreshing true), then replaces the data source's history and
    // reloads the whole collection.
    const std::weak_ptr<QVDashboardViewController> weakSelf = sharedAs<QVDashboardViewController>();
    QVContentDataManager::getUserWatchingHistoryByRefreshingData(true).then(
        weakly(weakSelf,
               [](QVDashboardViewController& self, const std::shared_ptr<QVUserHistory>& history) {
                   self.dashboardDataSource_->replaceUserHistory(history);
                   self.collectionView.lock()->reloadData();
               }));
}

void QVDashboardViewController::_userHistoryBecameEmpty() {
    // The history is cleared and the collection reloaded on a later turn of the main run loop, not
    // within the notification's delivery.
    RunLoop::main().post(
        weakly(sharedAs<QVDashboardViewController>(), [](QVDashboardViewController& self) {
            self.dashboardDataSource_->replaceUserHistory(nullptr);
            self.collectionView.lock()->reloadData();
        }));
}

// Header bar and presentations

bool QVDashboardViewController::headerViewDidSelectSearch(QVHeaderView& /*header*/) {
    // Header search opens browsing with no active slug; Search deep links reach it through this
    // same method.
    presentBrowseScreenWithActiveSlug(std::nullopt);
    return true;
}

bool QVDashboardViewController::headerViewDidSelectSettings(QVHeaderView& /*header*/) {
    // On a phone present answers null, which clears the field; on a pad the sheet is kept weakly
    // so deep links can dismiss it.
    currentActionSheet_ = QVSheetOrStack::present<QVSettingsNavigationController>(
        *this, std::make_shared<QVSettingsViewController>());
    return true;
}

bool QVDashboardViewController::headerViewDidSelectLivestream(QVHeaderView& /*header*/) {
    // The live channels use the plain stack, unlike settings, whose stack ignores dismissals while
    // presenting nothing.
    currentActionSheet_ = QVSheetOrStack::present<QVNavigationViewController>(
        *this, std::make_shared<QVLivestreamViewController>());
    return true;
}

void QVDashboardViewController::presentBrowseScreenWithActiveSlug(
    const std::optional<std::string>& slug) {
    // Any slug, or none, shares the same presentation and the same weak sheet field.
    currentActionSheet_ = QVSheetOrStack::present<QVNavigationViewController>(
        *this, std::make_shared<QVSearchViewController>(slug));
}

void QVDashboardViewController::didSelectShow(const std::shared_ptr<QVShow>& show, CGRect frame) {
    // A show without an id opens with an empty id; `frame` goes to the show page.
    _presentShowPage(
        std::make_shared<QVShowViewController>(show->showId.value_or(""), show->name, frame));
}

void QVDashboardViewController::_presentShowPage(
    const std::shared_ptr<UIViewController>& showPage) {
    // Shown unanimated over the current context, in a modal stack so the page can push further
    // screens.
    auto stack = std::make_shared<QVModalNavigationViewController>(showPage);
    stack->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;
    presentViewController(stack, false);
}

void QVDashboardViewController::didSelectVideo(const std::shared_ptr<QVVideoObject>& video) {
    // The player is presented animated straight over the dashboard.
    presentViewController(std::make_shared<QVVideoPlayerViewController>(video, nullptr), true);
}

void QVDashboardViewController::didSelectMoreInformationForVideo(
    const std::shared_ptr<QVVideoObject>& /*video*/, bool /*isExtra*/) {}

void QVDashboardViewController::didSelectLiveBroadcast(
    const std::shared_ptr<QVLiveBroadcast>& broadcast) {
    // Nothing opens for a null broadcast, one without a live stream rendition, or one whose
    // rendition has no HLS URL.
    if (!broadcast || !broadcast->liveStreamRendition || !broadcast->liveStreamRendition->hlsUrl) {
        return;
    }
    presentViewController(std::make_shared<QVLiveStreamPlayerViewController>(broadcast), true);
}

// Pull to refresh

void QVDashboardViewController::_placeBlockingView(CGFloat contentTop) {
    // It follows the content's top edge, which the refreshing bar pushes down while it refreshes.
    blockingViewTopConstraint.lock()->setConstant(headerView.lock()->frame().size.height +
                                                  contentTop);
}

// Deep links

bool QVDashboardViewController::canHandleDeepLink(
    const std::shared_ptr<QVDeepLink>& deepLink) const {
    // Accepts any non-null link its own isValid approves; handleDeepLink then acts only on Show,
    // Video and Search links.
    return deepLink && deepLink->isValid();
}

void QVDashboardViewController::handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) {
    if (!deepLink) {
        return;
    }
    const std::weak_ptr<QVDashboardViewController> weakSelf = sharedAs<QVDashboardViewController>();
    switch (deepLink->linkType) {
        case QVDeepLinkType::Show:
        case QVDeepLinkType::Video: {
            const auto& info = deepLink->userInfo;
            // Missing ids read as empty strings: a Video link without a video id still gives an
            // engaged optional holding "", while a Show link leaves it nullopt.
            const std::string showId = info.value(kQVDeepLinkUserInfoShowIdKey, "");
            std::optional<std::string> videoId;
            if (deepLink->linkType == QVDeepLinkType::Video) {
                videoId = info.value(kQVDeepLinkUserInfoVideoIdKey, "");
            }
            // The ids are captured by value, as the page opens only after the dismissals, possibly
            // several run-loop turns later.
            _openAfterDismissing(
                weakly(weakSelf, [showId, videoId](QVDashboardViewController& self) {
                    self._presentShowPage(
                        std::make_shared<QVShowViewController>(showId, std::nullopt, videoId));
                }));
            break;
        }
        case QVDeepLinkType::Search:
            // The header is locked when the search opens, after the dismissals, not when the link
            // arrives.
            _openAfterDismissing(weakly(weakSelf, [](QVDashboardViewController& self) {
                self.headerViewDidSelectSearch(*self.headerView.lock());
            }));
            break;
        default:
            break;
    }
}

void QVDashboardViewController::_openAfterDismissing(std::function<void()> open) {
    // Each link's start makes every earlier link's check answer false from now on.
    links_.start();
    _dismissCurrentViewControllers(links_.continuationOr([] { return false; }, [] { return true; }),
                                   std::move(open));
}

// Repeats once per run-loop turn until nothing is presented or a later link has started. E.g. a
// Show link while settings is up on a phone: the settings stack is dismissed, one turn later
// nothing is presented, and the show page opens.
void QVDashboardViewController::_dismissCurrentViewControllers(std::function<bool()> isLatestLink,
                                                               std::function<void()> then) {
    if (!isLatestLink()) {
        return;
    }
    // Everything the dashboard shows goes, the pad's sheet and a presented screen alike, so the
    // link's screen can always be presented.
    if (const auto sheet = currentActionSheet_.lock()) {
        // On a phone the field is null, as present answered nothing there.
        sheet->dismiss();
    }
    const auto presented = presentedViewController();
    if (!presented) {
        then();
        return;
    }
    // The presenter takes a new screen once its dismissal has quite finished: the turn after. A
    // presentation under way (an earlier link's) ends first and is then taken down in turn.
    const std::weak_ptr<QVDashboardViewController> weakSelf = sharedAs<QVDashboardViewController>();
    // The completion only posts the next pass, so both the latest-link check and the check for
    // anything still presented run afresh after the dismissal.
    presented->presentingViewController()->dismissViewControllerAnimated(
        false, [weakSelf, isLatestLink = std::move(isLatestLink), then = std::move(then)] {
            RunLoop::main().post(
                weakly(weakSelf, [isLatestLink, then](QVDashboardViewController& self) {
                    self._dismissCurrentViewControllers(isLatestLink, then);
                }));
        });
}

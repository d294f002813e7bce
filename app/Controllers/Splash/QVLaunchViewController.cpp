/*
 * Runs the launch splash and decides where the app goes next. The logo frames play once and are
 * then swapped for a still logo and a loading pulse. Meanwhile the app parameters load and, for a
 * signed-in user, the profile. Each side checks the other's state when it finishes, so whichever
 * ends last does the routing. Routing either moves the logo onto the home screen header's spot and
 * presents the dashboard, or presents the pre-login onboarding. A failed load shows a tap-to-retry
 * view. Deep links are held until the dashboard is up.
 */
#include "app/Controllers/Splash/QVLaunchViewController.h"

#include "app/Controllers/Base/QVNavigationViewController.h"
#include "app/Controllers/Dashboard/QVDashboardViewController.h"
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewController.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"
#include "app/Helpers/QVNumberedImages.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/SupportingFiles/QVAppDelegate.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIApplicationNotifications.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIScheduler.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVAppParams.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

// The identity service's code for a session it no longer accepts.
constexpr long kUnauthorisedErrorCode = 403005;
// Wait between committing the reset layout and starting the frames.
constexpr double kCircleInDelay = 0.15;
// Used both as the frames' animation length and as the delay before the still logo, so the still
// logo takes over as the single pass of frames ends.
constexpr double kFramesDuration = 0.75;
constexpr double kLogoMoveDuration = 0.8;

// Read from the shared session on every call, so each step sees a sign-in or sign-out that
// happened since the last one.
bool isLoggedIn() {
    return QVSessionState::sharedState()->isLoggedIn();
}

}  // namespace

QVLaunchViewController::QVLaunchViewController(bool loadAppParams)
    : QVBaseViewController("QVLaunchViewController"), loadAppParams_(loadAppParams) {}

void QVLaunchViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const auto self = sharedAs<QVLaunchViewController>();
    // Kept in activeObservation_ until _launchComplete clears it, so becoming active restarts the
    // splash only while the launch screen is still in charge.
    activeObservation_ = NSNotificationCenter::defaultCenter().observe(
        UIApplicationDidBecomeActiveNotification, nullptr,
        weakly(self, [](QVLaunchViewController& screen, const NSNotification&) {
            screen.applicationDidBecomeActive();
        }));
    tryAgainView->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(self, &QVLaunchViewController::_retryDataLoad));

    // On small screens the blue logo shrinks to 152 by 30 points, laid out at once so later layout
    // starts from the new size.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        blueLogoWidthConstraint->setConstant(152);
        blueLogoHeightConstraint->setConstant(30);
        blueLogoImageView->superview()->layoutIfNeeded();
    }
    blueLogoImageView->setAlpha(0);
    blueLogoImageViewLeadingConstraint->setConstant(QVStyleHelper::dashboardTitlesIndent());

    tryAgainView->setHidden(true);
    tryAgainLabel->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::Message, NSLocalizedString("QVMessaging.ContentError")));

    logoAnimationImageView->animationImages = QVNumberedImages("splash", 3, 25);
    logoAnimationImageView->animationDuration = kFramesDuration;
    logoAnimationImageView->animationRepeatCount = 1;

    // Started here so loading overlaps the animation; the returned promise is not kept because its
    // own handlers do the routing.
    dataPromise();
}

void QVLaunchViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    startAnimation();
    // Set only after the first start, so becoming active before the first appearance does not
    // start the animation early.
    canRestartAnimation_ = true;
}

void QVLaunchViewController::applicationDidBecomeActive() {
    if (canRestartAnimation_) {
        startAnimation();
    }
}

// Schedules a member step after a delay. Keeping the handle in pendingSteps_ is what lets
// startAnimation drop the steps of an earlier run.
void QVLaunchViewController::_afterDelay(double delay, const char* label,
                                         void (QVLaunchViewController::*step)()) {
    pendingSteps_.push_back(
        UIScheduler::after(delay, label,
                           weakly(sharedAs<QVLaunchViewController>(),
                                  [step](QVLaunchViewController& screen) { (screen.*step)(); })));
}

void QVLaunchViewController::startAnimation() {
    // A restart abandons every step of the run before it.
    splashRuns_.start();
    pendingSteps_.clear();
    logoAnimationImageView->stopAnimating();

    // The circle starts a full screen height down, below the visible area. A radius of half its
    // width makes it round: a width of 200 gives a radius of 100.
    circleViewTopConstraint->setConstant(UIScreen::mainScreen()->bounds().size.height);
    circleView->layer()->cornerRadius = circleViewWidthConstraint->constant() * 0.5;
    logoImageView->setHidden(true);
    loadingPulseView->stopAnimation();
    logoAnimationImageView->setAlpha(0);
    logoAnimationImageView->setHidden(false);
    // Cleared so that displayInitialView may present once more in this run.
    viewDisplayed_ = false;
    animateCircleIn();
}

void QVLaunchViewController::animateCircleIn() {
    // Commits the reset constraints before the delayed frames start: 0.15 s later the frames play,
    // and 0.75 s after that the still logo appears.
    view()->layoutIfNeeded();
    _afterDelay(kCircleInDelay, "launch screen frames",
                &QVLaunchViewController::playAnimationVideo);
}

void QVLaunchViewController::playAnimationVideo() {
    logoAnimationImageView->setAlpha(1);
    logoAnimationImageView->startAnimating();
    _afterDelay(kFramesDuration, "launch screen still logo",
                &QVLaunchViewController::_replaceVideoWithLogo);
}

void QVLaunchViewController::_replaceVideoWithLogo() {
    logoAnimationImageView->setHidden(true);
    logoImageView->setHidden(false);
    view()->layoutIfNeeded();
    _logoBecameStill();
    _startPulse();
    // If data is done, or no parameters were asked for, a signed-in user goes through the logo
    // move and anyone else to displayInitialView. If a load failed, the retry view shows. If data
    // is still pending, nothing happens here and the load's handler routes later.
    if (dataLoadingComplete() || !loadAppParams_) {
        if (isLoggedIn()) {
            animateCircleOut();
        } else {
            displayInitialView();
        }
    } else if (dataLoadingFailed() || profileLoadingFailed()) {
        // A profile that failed while the frames played needs the retry too, or the pulse
        // would run for ever.
        _showTryAgainView();
    }
}

void QVLaunchViewController::animateCircleOut() {
    viewDisplayed_ = false;
    loadingPulseView->setHidden(true);
    // The logo lands where the home screen's header draws it, so the hand-over doesn't jump.
    const CGRect bounds = view()->bounds();
    const CGRect target = QVDashboardViewController::headerLogoFrame(bounds);
    logoImageViewHeightConstraint->setConstant(target.size.height);
    logoImageViewWidthConstraint->setConstant(target.size.width);
    logoImageViewHorizontalCentreConstraint->setConstant(CGRectGetMidX(target) -
                                                         CGRectGetMidX(bounds));
    logoImageViewVerticalCentreConstraint->setConstant(CGRectGetMidY(target) -
                                                       CGRectGetMidY(bounds));
    const auto self = sharedAs<QVLaunchViewController>();
    UIView::animate(
        kLogoMoveDuration, 0, UIViewAnimationOptions{}, [self] { self->view()->layoutIfNeeded(); },
        splashRuns_.continuation(weakly(self, [](QVLaunchViewController& screen, bool) {
            screen._logoMoved();
            if (screen.dataLoadingComplete() || !screen.loadAppParams_) {
                screen.displayInitialView();
            }
        })));
}

// Fetches fresh app parameters. Both functions given to weaklyOr return the params unchanged, so
// callers get the same value whether or not the screen still exists.
Promise<std::shared_ptr<QVAppParams>> QVLaunchViewController::dataPromise() {
    const auto self = sharedAs<QVLaunchViewController>();
    return QVContentDataManager::getAppParametersByRefreshingData(true)
        .then(weaklyOr(
            self, [](const std::shared_ptr<QVAppParams>& appParams) { return appParams; },
            [](QVLaunchViewController& screen, const std::shared_ptr<QVAppParams>& appParams) {
                const auto delegate = screen.appDelegate();
                if (!delegate) {
                    return appParams;
                }
                delegate->displayForcedUpdateIfRequiredWithAppParams(appParams);
                // hasLaunched makes the first successful load the only one that starts the profile
                // load and routing; a retry after a parameters failure still gets here because the
                // flag is set only on success.
                if (!delegate->hasLaunched) {
                    delegate->hasLaunched = true;
                    if (isLoggedIn()) {
                        screen.profileDataPromise();
                    } else {
                        screen._dataLoaded();
                    }
                    // For a signed-in user the profile is usually still loading here, and then its
                    // own handler does the routing.
                    if (screen.dataLoadingComplete()) {
                        screen._routeAfterDataLoad();
                    }
                }
                return appParams;
            }))
        .catchError(weakly(self, [](QVLaunchViewController& screen, const NSError&) {
            screen._paramsFailed();
            if (screen.initialAnimationComplete()) {
                screen._showTryAgainView();
            }
        }));
}

Promise<std::shared_ptr<QVUserProfile>> QVLaunchViewController::profileDataPromise() {
    // Clears a revocation left from an earlier attempt, so the new load does not inherit it.
    _revocationHandled();
    const auto self = sharedAs<QVLaunchViewController>();
    return QVSessionState::sharedState()
        ->retrieveUserProfile()
        .then(weaklyOr(
            self, [](const std::shared_ptr<QVUserProfile>& profile) { return profile; },
            [](QVLaunchViewController& screen, const std::shared_ptr<QVUserProfile>& profile) {
                screen._dataLoaded();
                screen._routeAfterDataLoad();
                return profile;
            }))
        .catchError(weakly(self, [](QVLaunchViewController& screen, const NSError& error) {
            if (error.code == kUnauthorisedErrorCode) {
                // The session is already cleared; its logout puts a new launch screen in place.
                screen._sessionRevoked();
                return;
            }
            // Any other error is treated as a failed profile load that the user can retry.
            screen._profileFailed();
            if (screen.initialAnimationComplete()) {
                screen._showTryAgainView();
            }
        }));
}

// displayInitialView decides for itself whether anything can be shown yet, and may show nothing.
void QVLaunchViewController::_routeAfterDataLoad() {
    if (isLoggedIn() && initialAnimationComplete()) {
        animateCircleOut();
    } else {
        displayInitialView();
    }
}

// Used after sign-up: it restarts the pulse and loads the profile, whose success handler routes
// on.
void QVLaunchViewController::completeAnimationAfterRegistration() {
    tryAgainView->setHidden(true);
    _startPulse();
    profileDataPromise();
}

void QVLaunchViewController::displayInitialView() {
    // The pulse stops on every call, even when the guard below returns early.
    loadingPulseView->stopAnimation();
    if (viewDisplayed_) {
        return;
    }
    // If no case matches, nothing is presented; a later callback calls this method again.
    if (isLoggedIn() && animationComplete()) {
        navigateToDashboard();
    } else if (dataLoad_ == DataLoad::SessionRevoked) {
        _revocationHandled();
        navigateToPrelogin();
    } else if (!isLoggedIn() && initialAnimationComplete()) {
        navigateToPrelogin();
    }
}

void QVLaunchViewController::navigateToDashboard() {
    if (!isLoggedIn()) {
        return;
    }
    // Set before presenting, so repeated calls return early at the guard in displayInitialView.
    viewDisplayed_ = true;
    auto navigation = std::make_shared<QVNavigationViewController>(
        std::make_shared<QVDashboardViewController>(true));
    navigation->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;
    presentViewController(
        navigation, false,
        weakly(sharedAs<QVLaunchViewController>(), [](QVLaunchViewController& screen) {
            screen._launchComplete();
            // The link is taken out of pendingDeepLinkRequest_ before being honoured, so
            // _honourDeepLink starts from an empty slot and may store it again.
            if (auto deepLink = std::move(screen.pendingDeepLinkRequest_)) {
                screen.pendingDeepLinkRequest_ = nullptr;
                screen._honourDeepLink(deepLink);
            }
        }));
}

void QVLaunchViewController::navigateToPrelogin() {
    viewDisplayed_ = true;
    const auto self = sharedAs<QVLaunchViewController>();
    auto card = std::make_shared<QVPreloginContainerViewController>(
        std::make_shared<QVPreloginOnboardingViewController>(), true);
    auto navigation = std::make_shared<QVPreloginNavigationController>(card, self);
    std::shared_ptr<UIViewController> presented = navigation;
    // On iPad the onboarding navigation sits inside a background controller, and the wrapper is
    // the controller presented.
    if (isPad()) {
        presented = std::make_shared<QVPreloginBackgroundViewController>(navigation);
    }
    presented->modalPresentationStyle = UIModalPresentationStyle::OverCurrentContext;
    presentViewController(presented, false, weakly(self, [](QVLaunchViewController& screen) {
                              screen._launchComplete();
                          }));
}

void QVLaunchViewController::_launchComplete() {
    loadingPulseView->stopAnimation();
    // Dropping the observation ends the restarts on becoming active.
    activeObservation_ = {};
}

// A parameters failure reruns the whole data load; a profile failure reruns only the profile. If
// neither failed, the view is just hidden and the pulse restarted.
void QVLaunchViewController::_retryDataLoad() {
    if (dataLoadingFailed()) {
        _dataLoadRetried();
        dataPromise();
    } else if (profileLoadingFailed()) {
        _dataLoadRetried();
        profileDataPromise();
    }
    tryAgainView->setHidden(true);
    _startPulse();
}

void QVLaunchViewController::_logoBecameStill() {
    // Only Playing moves to Still, so a logo already Moved stays Moved.
    if (logo_ == Logo::Playing) {
        logo_ = Logo::Still;
    }
}

void QVLaunchViewController::_logoMoved() {
    logo_ = Logo::Moved;
}

void QVLaunchViewController::_dataLoaded() {
    dataLoad_ = DataLoad::Loaded;
}

void QVLaunchViewController::_sessionRevoked() {
    dataLoad_ = DataLoad::SessionRevoked;
}

void QVLaunchViewController::_revocationHandled() {
    // Only a revoked state changes; any other state is kept.
    if (dataLoad_ == DataLoad::SessionRevoked) {
        dataLoad_ = DataLoad::Loaded;
    }
}

void QVLaunchViewController::_paramsFailed() {
    dataLoad_ = DataLoad::ParamsFailed;
}

void QVLaunchViewController::_profileFailed() {
    dataLoad_ = DataLoad::ProfileFailed;
}

void QVLaunchViewController::_dataLoadRetried() {
    dataLoad_ = DataLoad::Pending;
}

void QVLaunchViewController::_showTryAgainView() {
    loadingPulseView->stopAnimation();
    loadingPulseView->setHidden(true);
    tryAgainView->setHidden(false);
}

void QVLaunchViewController::_startPulse() {
    loadingPulseView->setHidden(false);
    loadingPulseView->startAnimationWithColor(QVStyleHelper::pinkRedColor());
}

bool QVLaunchViewController::canHandleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) const {
    return deepLink && deepLink->isValid();
}

void QVLaunchViewController::handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) {
    if (!deepLink || deepLink->linkType == QVDeepLinkType::Unknown) {
        return;
    }
    // The check runs when the link arrives: a signed-in user gets it at once, and any older held
    // link is dropped.
    if (isLoggedIn()) {
        pendingDeepLinkRequest_ = nullptr;
        _honourDeepLink(deepLink);
    } else {
        // Kept through the sign-in, opened once the home screen is up.
        pendingDeepLinkRequest_ = deepLink;
    }
}

void QVLaunchViewController::_honourDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) {
    const auto delegate = appDelegate();
    // No link is opened while a forced update is on screen.
    if (delegate && delegate->isPresentingForcedAppUpdate()) {
        return;
    }
    // With a navigation controller presented, the link goes to its top controller only if that is
    // a dashboard that accepts it; otherwise it is dropped. With any other controller presented,
    // or none, the link is held for navigateToDashboard.
    if (const auto navigation =
            std::dynamic_pointer_cast<QVNavigationViewController>(presentedViewController())) {
        const auto dashboard =
            std::dynamic_pointer_cast<QVDashboardViewController>(navigation->topViewController());
        if (dashboard && dashboard->canHandleDeepLink(deepLink)) {
            dashboard->handleDeepLink(deepLink);
        }
        return;
    }
    pendingDeepLinkRequest_ = deepLink;
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Helpers/QVDeepLinkHandling.h"
#include "app/Helpers/QVLatestLoad.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/promise/Promise.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

class QVAppParams;
class QVLoadingAnimationView;
class QVUserProfile;

// The window's root for the life of the process: plays the splash while the app parameters (and
// a signed-in user's profile) load, lets the app delegate check the build, then presents the
// home screen or the sign-in flow over itself, once. Deep links wait here until the home screen
// is up. Its view comes from the nib "QVLaunchViewController".
class QVLaunchViewController : public QVBaseViewController, public QVDeepLinkHandling {
  public:
    // `loadAppParams`: NO for the screen made at logout, which routes without waiting for data.
    explicit QVLaunchViewController(bool loadAppParams);

    // Outlets.
    std::shared_ptr<UIView> circleView;
    std::shared_ptr<NSLayoutConstraint> circleViewTopConstraint;
    std::shared_ptr<NSLayoutConstraint> circleViewWidthConstraint;
    std::shared_ptr<NSLayoutConstraint> circleViewHeightConstraint;
    std::shared_ptr<UIImageView> logoAnimationImageView;
    std::shared_ptr<UIImageView> logoImageView;
    std::shared_ptr<NSLayoutConstraint> logoImageViewHorizontalCentreConstraint;
    std::shared_ptr<NSLayoutConstraint> logoImageViewVerticalCentreConstraint;
    std::shared_ptr<NSLayoutConstraint> logoImageViewWidthConstraint;
    std::shared_ptr<NSLayoutConstraint> logoImageViewHeightConstraint;
    std::shared_ptr<UIImageView> blueLogoImageView;
    std::shared_ptr<NSLayoutConstraint> blueLogoImageViewLeadingConstraint;
    std::shared_ptr<NSLayoutConstraint> blueLogoWidthConstraint;
    std::shared_ptr<NSLayoutConstraint> blueLogoHeightConstraint;
    std::shared_ptr<QVLoadingAnimationView> loadingPulseView;
    std::shared_ptr<UIView> tryAgainView;
    std::shared_ptr<UILabel> tryAgainLabel;

    // NO for the screen made at logout.
    bool loadAppParams() const { return loadAppParams_; }
    // The splash has been on screen: becoming active again restarts it.
    bool canRestartAnimation() const { return canRestartAnimation_; }
    // The frames have played and the still logo shows.
    bool initialAnimationComplete() const { return logo_ != Logo::Playing; }
    // The logo has moved to the header's place.
    bool animationComplete() const { return logo_ == Logo::Moved; }
    // What routing waits for is in.
    bool dataLoadingComplete() const {
        return dataLoad_ == DataLoad::Loaded || dataLoad_ == DataLoad::SessionRevoked;
    }
    bool dataLoadingFailed() const { return dataLoad_ == DataLoad::ParamsFailed; }
    bool profileLoadingFailed() const { return dataLoad_ == DataLoad::ProfileFailed; }
    // The identity service no longer accepts the session; the sign-in flow is still to show.
    bool userIsUnauthorised() const { return dataLoad_ == DataLoad::SessionRevoked; }
    // The link to open once the home screen is up.
    const std::shared_ptr<QVDeepLink>& pendingDeepLinkRequest() const {
        return pendingDeepLinkRequest_;
    }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    Promise<std::shared_ptr<QVAppParams>> dataPromise();
    Promise<std::shared_ptr<QVUserProfile>> profileDataPromise();
    // After a sign-in, once the sign-in flow is gone: the profile, then the home screen.
    void completeAnimationAfterRegistration();

    bool canHandleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) const override;
    void handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) override;

    void navigateToDashboard();
    void navigateToPrelogin();
    void displayInitialView();
    void startAnimation();
    void animateCircleIn();
    void playAnimationVideo();
    void animateCircleOut();
    void applicationDidBecomeActive();

  private:
    void _replaceVideoWithLogo();
    void _launchComplete();
    void _retryDataLoad();
    void _showTryAgainView();
    void _honourDeepLink(const std::shared_ptr<QVDeepLink>& deepLink);
    // The splash's logo: its frames play, then the still logo shows, then for a signed-in user it
    // moves to the header's place. A restart of the splash replays the frames but never takes
    // the logo back a step.
    enum class Logo { Playing, Still, Moved };
    // What routing waits for: the app parameters, then a signed-in user's profile. A revoked
    // session counts as loaded and sends the viewer to sign in once.
    enum class DataLoad { Pending, Loaded, SessionRevoked, ParamsFailed, ProfileFailed };
    void _logoBecameStill();
    void _logoMoved();
    void _dataLoaded();
    void _sessionRevoked();
    // The revocation has been acted on: what is left is a finished load.
    void _revocationHandled();
    void _paramsFailed();
    void _profileFailed();
    void _dataLoadRetried();

    // Routes once the data is in: a signed-in user after the logo move, anybody else at once.
    void _routeAfterDataLoad();
    void _startPulse();
    // Runs `step` after `delay` unless the splash restarts first.
    void _afterDelay(double delay, const char* label, void (QVLaunchViewController::*step)());

    bool loadAppParams_;
    bool canRestartAnimation_ = false;
    // The home screen or the sign-in flow has been presented for this run of the splash.
    bool viewDisplayed_ = false;
    Logo logo_ = Logo::Playing;
    DataLoad dataLoad_ = DataLoad::Pending;
    std::shared_ptr<QVDeepLink> pendingDeepLinkRequest_;
    NSNotificationCenter::Observation activeObservation_;
    // Each start of the splash is a new run: steps of an earlier run never fire.
    QVLatestLoad splashRuns_;
    std::vector<Cancellation> pendingSteps_;
};

#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/foundation/NSNotificationCenter.h"

class NSError;
class QVLoadingAnimationView;
class QVPreloginContainerViewController;
class QVPreloginNavigationController;
class UIButton;
class UIScrollView;

// The link a card shows under its step.
enum class QVPreloginFooterType : unsigned {
    None = 0,
    // "Already have an account? Log in": the log-in landing as a new stack.
    ExistingAccount = 1,
    // "Forgot your password?": the forgot-password step.
    ForgotPassword = 2,
};

// A tap on a card or on the pad's ground around the flow (no object).
inline constexpr NSNotificationName kQVBackgroundWasTapped = "kQVBackgroundWasTapped";
// A step's form became complete or incomplete: a boolean under kQVPreloginButtonEnabledKey of
// the user info (typed, where an untyped object could hold anything); the object is the card
// holding the step.
inline constexpr NSNotificationName kQVPreloginButtonShouldEnable = "kQVPreloginButtonShouldEnable";
inline constexpr const char* kQVPreloginButtonEnabledKey = "enabled";
// Observed by the log-in landing; nothing in the app posts it.
inline constexpr NSNotificationName kQVFacebookActionDidFail = "kQVFacebookActionDidFail";

// The base of every step of the sign-in flow, and of the card that holds one: the hooks through
// which a step configures its card, the loading overlay, and the social sign-in with the routing
// of its outcomes.
class QVBasePreloginViewController : public QVBaseViewController {
  public:
    using QVBaseViewController::QVBaseViewController;
    ~QVBasePreloginViewController() override;

    // Hides the navigation bar and resets the footer type and the button text; a step sets its
    // own after calling it.
    void viewDidLoad() override;

    virtual QVPreloginFooterType footerType() const { return footerType_; }
    void setFooterType(QVPreloginFooterType type) { footerType_ = type; }
    // The card's action button text; nothing or empty: no action button.
    const std::optional<std::string>& baseButtonText() const { return baseButtonText_; }
    void setBaseButtonText(std::optional<std::string> text) { baseButtonText_ = std::move(text); }

    // Social sign-in in the sign-up or the log-in direction.
    void navigateToFacebookRegistration();
    void navigateToFacebookLogin();
    void navigateToFacebookLoginFromRegistration(bool fromRegistration);

    // Declared for steps that animate their own appearance; the card does not consult it.
    virtual bool hasOwnAnimation() const { return false; }
    virtual bool hidesBackButton() const { return false; }
    // The card's action button.
    virtual void baseButtonAction() {}
    // The action button's state when the card appears.
    virtual bool enableButton() const { return true; }
    // Tells the step's card to enable or disable its action button (heard only while the card
    // is on screen).
    virtual void enableButton(bool enabled);

    // The loading overlay, centred in the card's panel; the step and its card take no touches
    // meanwhile.
    void didBeginLoading();
    void didFinishLoading();

    static nlohmann::json getParamsForUserValidationMethodWithIsFacebook(bool isFacebook);
    // The user-info text under `key` of an account error; "" when absent.
    static std::string accountErrorString(const NSError& error, const char* key);

    std::shared_ptr<QVPreloginNavigationController> preloginNavigationController() const;
    // The card the step is shown in, through any step that embeds it; none outside a card.
    std::shared_ptr<QVPreloginContainerViewController> card() const;
    // The card's scroll view around the step (set by the card).
    std::weak_ptr<UIScrollView> containingScrollView;
    std::shared_ptr<QVLoadingAnimationView> loadingAnimationView;

  protected:
    // The step and its card's buttons take touches or not.
    void setTakesTouches(bool takesTouches);
    // The social sign-in button's look: the network's stretched background and logo, and the
    // localized title of `titleKey`.
    static void styleSocialButton(UIButton& button, const char* titleKey);

  private:
    void _createLoadingViewIfNeeded();
    void _routeSocialSignInFailure(const NSError& error, bool fromRegistration);

    QVPreloginFooterType footerType_ = QVPreloginFooterType::None;
    std::optional<std::string> baseButtonText_;
    // Each social sign-in attempt's number; only the latest one ends the loading state, so a
    // retry started from a failure keeps the overlay up while it runs.
    unsigned socialSignInAttempt_ = 0;
};

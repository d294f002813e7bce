#pragma once

#include <memory>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/NSAttributedString.h"

class NSLayoutConstraint;
class UIButton;
class UIScrollView;

// The card around one step of the sign-in flow: a white rounded panel with a back button, the
// step in a scroll view, an optional action button, a footer link under the panel, a shadow on
// phones, keyboard insets and a cross-fade from the card before.
class QVPreloginContainerViewController : public QVBasePreloginViewController {
  public:
    explicit QVPreloginContainerViewController(
        std::shared_ptr<QVBasePreloginViewController> contentViewController,
        bool animateOnDisplay = false);

    const std::shared_ptr<QVBasePreloginViewController>& contentViewController() const {
        return contentViewController_;
    }
    bool animateOnDisplay() const { return animateOnDisplay_; }
    // Whether the step has a button text.
    bool showsFooterButton() const;
    // The white panel, in which a step centres its loading overlay.
    std::shared_ptr<UIView> overlayView() const { return roundedCornerView.lock(); }
    bool automaticallyAdjustsScrollViewInsets() const override { return false; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The back button's action: the card is popped behind a cross-fade.
    void navigateBack();
    // The footer link's actions.
    void navigateToLogin();
    void navigateToForgotPassword();
    void enableActionButton(const NSNotification& notification);
    void displayViewWithAnimation();
    // The part of the panel under the scroll view that the keyboard may cover first.
    CGFloat bottomPadding() const;
    void keyboardDidAppearNotification(const NSNotification& notification);
    void keyboardDidDisappearNotification(const NSNotification& notification);

    // Outlets, connected by the nib.
    std::weak_ptr<UIView> shadowView;
    std::weak_ptr<UIView> roundedCornerView;
    std::weak_ptr<UIView> headerContainerView;
    std::weak_ptr<UIScrollView> contentView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> footerView;
    std::weak_ptr<UIButton> footerButton;
    std::weak_ptr<UIButton> backButton;
    std::weak_ptr<UIButton> actionButton;
    std::weak_ptr<NSLayoutConstraint> footerTextTopConstraint;
    std::weak_ptr<NSLayoutConstraint> footerTextBottomConstraint;
    std::weak_ptr<NSLayoutConstraint> footerButtonHeight;
    std::weak_ptr<NSLayoutConstraint> containerLeftConstraint;
    std::weak_ptr<NSLayoutConstraint> containerRightConstraint;

    static constexpr double kTransitionDuration = 0.3;
    static constexpr double kDisplayFadeDuration = 0.6;
    static constexpr CGFloat kPadStepWidth = 392;

  private:
    // The first "*"-separated piece in the light style and the second in the bold one; a text
    // without "*" is all light.
    static NSAttributedString _boldenPartOfString(const std::string& text);

    void _applyViewControllerTransition();
    void _backgroundWasTapped();
    void _embedContentViewController();
    void _setUpActionButton();
    void _setUpFooterLink();
    void _setContentInsetBottom(CGFloat bottom);

    std::shared_ptr<QVBasePreloginViewController> contentViewController_;
    bool animateOnDisplay_;
    std::vector<NSNotificationCenter::Observation> observations_;
};

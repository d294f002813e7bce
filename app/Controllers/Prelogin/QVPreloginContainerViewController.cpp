/*
 * Wraps one prelogin step in a card and wires the card's action button and footer link to the
 * step's button text, enabled flag and footer type. viewDidLoad runs in a fixed order: it queues a
 * fade on the navigation view, styles the outlets and scales the margins for pad or small phones.
 * Only then does it embed the step, because the step's width is computed from those margins. While
 * the card is on screen, it hears button-enable and keyboard notifications and turns the
 * keyboard's height into a bottom inset on the scroll view.
 */
#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"

#include <algorithm>
#include <map>

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "app/Views/Prelogin/QVBoldSplit.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSValue.h"
#include "platform/ui/UIBezierPath.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// Multiplies a constraint's constant in place if the constraint still exists: a factor of 0 zeroes
// it, and 0.5 turns 12 into 6.
void scaleConstant(const std::weak_ptr<NSLayoutConstraint>& constraint, CGFloat factor) {
    if (const auto strong = constraint.lock()) {
        strong->setConstant(strong->constant() * factor);
    }
}

}  // namespace

QVPreloginContainerViewController::QVPreloginContainerViewController(
    std::shared_ptr<QVBasePreloginViewController> contentViewController, bool animateOnDisplay)
    : contentViewController_(std::move(contentViewController)),
      animateOnDisplay_(animateOnDisplay) {}

// False when the step returns no button text or an empty one; this decides whether the footer
// holding the action button is kept.
bool QVPreloginContainerViewController::showsFooterButton() const {
    const auto& text = contentViewController_->baseButtonText();
    return text && !text->empty();
}

void QVPreloginContainerViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    // Queued first, so the navigation view's change to this card shows as a 0.3-second fade.
    _applyViewControllerTransition();
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::pinkRedColor());
    }
    if (const auto back = backButton.lock()) {
        const auto navigation = navigationController();
        // A card with no navigation controller, or in a stack of fewer than two controllers, has
        // nowhere to go back to, so its back button is hidden too.
        const bool rootCard = !navigation || navigation->viewControllers().size() < 2;
        back->setHidden(contentViewController_->hidesBackButton() || rootCard);
    }
    view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        sharedAs<QVPreloginContainerViewController>(),
        &QVPreloginContainerViewController::_backgroundWasTapped));
    view()->setBackgroundColor(UIColor::blackColor());
    if (const auto panel = roundedCornerView.lock()) {
        panel->setBackgroundColor(QVStyleHelper::whiteColor());
        panel->setClipsToBounds(true);
        panel->layer()->cornerRadius = 5;
    }
    // On pad the card sits in the 392-point panel, so its side margins drop to 0. On small phones
    // the link's height goes from 44 to 50, and the link spacings and side margins are halved (8
    // to 4, 12 to 6).
    if (isPad()) {
        view()->setBackgroundColor(QVStyleHelper::charcoalBlackColor());
        for (const auto& margin : {containerLeftConstraint, containerRightConstraint}) {
            scaleConstant(margin, 0);
        }
    } else {
        view()->setBackgroundColor(QVStyleHelper::blackColor());
        if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
            if (const auto height = footerButtonHeight.lock()) {
                height->setConstant(50);
            }
            for (const auto& constraint : {footerTextBottomConstraint, footerTextTopConstraint,
                                           containerLeftConstraint, containerRightConstraint}) {
                scaleConstant(constraint, 0.5);
            }
        }
    }
    // These three must follow the margin scaling: embedding reads the margins for the step's
    // width, and the button and link read values the step sets while its view loads.
    _embedContentViewController();
    _setUpActionButton();
    _setUpFooterLink();
    if (animateOnDisplay_) {
        displayViewWithAnimation();
    }
}

void QVPreloginContainerViewController::_embedContentViewController() {
    const auto scrollView = contentView.lock();
    if (!scrollView) {
        return;
    }
    addChildViewController(contentViewController_);
    // Reaching the step's view runs its own set-up, so its footer type and button text are in
    // place before the card reads them.
    const auto& stepView = contentViewController_->view();
    scrollView->addSubview(stepView);
    contentViewController_->containingScrollView = scrollView;
    stepView->translatesAutoresizingMaskIntoConstraints = false;
    const auto left = containerLeftConstraint.lock();
    const auto right = containerRightConstraint.lock();
    // Margin constraints that can't be locked count as 0. With the nib's margins, a 375-point
    // phone gives 375 - 12 - 12 = 351; a small phone, with its margins halved to 6, subtracts only
    // 12; a pad always gives 392.
    const CGFloat margins = (left ? left->constant() : 0) + (right ? right->constant() : 0);
    const CGFloat width =
        (isPad() ? kPadStepWidth : UIScreen::mainScreen()->bounds().size.width) - margins;
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", stepView}};
    scrollView->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|-(0)-[view(viewWidth)]-(0)-|", NSLayoutFormatOptionsNone, {{"viewWidth", width}},
        views));
    // A step as high as its content (a long form) scrolls; any other fills the card.
    scrollView->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(0)-[view]-(0@999)-|", NSLayoutFormatOptionsNone, {}, views));
    contentViewController_->didMoveToParentViewController(this);
}

void QVPreloginContainerViewController::_setUpActionButton() {
    // Without a button text the whole footer is taken out, and the nib's priority-250 constraint
    // then ends the scroll view at the panel's bottom.
    if (!showsFooterButton()) {
        if (const auto footer = footerView.lock()) {
            footer->removeFromSuperview();
        }
        return;
    }
    const auto button = actionButton.lock();
    if (!button) {
        return;
    }
    QVStyleHelper::applyRegistrationOneButtonStyleToButton(*button);
    // Taps go straight to the step's baseButtonAction; the text is dereferenced only after
    // showsFooterButton has found it present and non-empty.
    button->addTarget(contentViewController_, &QVBasePreloginViewController::baseButtonAction,
                      UIControlEventTouchUpInside);
    button->setTitle(QVUppercased(*contentViewController_->baseButtonText()), UIControlStateNormal);
    button->setEnabled(contentViewController_->enableButton());
}

void QVPreloginContainerViewController::_setUpFooterLink() {
    const auto link = footerButton.lock();
    if (!link) {
        return;
    }
    const auto self = sharedAs<QVPreloginContainerViewController>();
    // The None case clears the title and adds no target to the link.
    switch (contentViewController_->footerType()) {
        case QVPreloginFooterType::ExistingAccount:
            link->addTarget(self, &QVPreloginContainerViewController::navigateToLogin,
                            UIControlEventTouchUpInside);
            link->setAttributedTitle(
                _boldenPartOfString(NSLocalizedString("QVPrelogin.Registration.ExistingAccount")),
                UIControlStateNormal);
            break;
        case QVPreloginFooterType::ForgotPassword:
            link->addTarget(self, &QVPreloginContainerViewController::navigateToForgotPassword,
                            UIControlEventTouchUpInside);
            link->setAttributedTitle(
                _boldenPartOfString(NSLocalizedString("QVPrelogin.LogIn.ForgotPassword")),
                UIControlStateNormal);
            break;
        case QVPreloginFooterType::None:
            link->setAttributedTitle(std::nullopt, UIControlStateNormal);
            break;
    }
}

NSAttributedString QVPreloginContainerViewController::_boldenPartOfString(const std::string& text) {
    return QVBoldSplit(text, QVTextStyle::SignInAlert, QVTextStyle::SignInAlertBold);
}

void QVPreloginContainerViewController::displayViewWithAnimation() {
    // Outlets that can't be locked are captured as null and skipped in both loops.
    const std::vector<std::shared_ptr<UIView>> parts = {headerContainerView.lock(),
                                                        footerView.lock(), contentView.lock()};
    for (const auto& part : parts) {
        if (part) {
            part->setAlpha(0);
        }
    }
    // With the background clear, only the header, footer and scroll view fade in, over 0.6
    // seconds.
    view()->setBackgroundColor(UIColor::clearColor());
    UIView::animate(
        kDisplayFadeDuration, 0, UIViewAnimationOptionNone,
        [parts] {
            for (const auto& part : parts) {
                if (part) {
                    part->setAlpha(1);
                }
            }
        },
        nullptr);
}

void QVPreloginContainerViewController::_applyViewControllerTransition() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // A transition on the navigation view's layer covers the next change to that layer, so it has
    // to be added before the push or pop it is meant to fade.
    auto transition = CATransition::animation();
    transition->duration = kTransitionDuration;
    transition->type = kCATransitionFade;
    navigation->view()->layer()->addAnimation(transition, kCATransition);
}

void QVPreloginContainerViewController::navigateBack() {
    _applyViewControllerTransition();
    if (const auto navigation = navigationController()) {
        // The pop runs without its built-in animation, so the fade queued just above is the only
        // animation shown.
        navigation->popViewControllerAnimated(false);
    }
}

void QVPreloginContainerViewController::navigateToLogin() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToLoginFlowReplacingStack(true);
    }
}

void QVPreloginContainerViewController::navigateToForgotPassword() {
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToForgotPasswordFlow();
    }
}

void QVPreloginContainerViewController::_backgroundWasTapped() {
    NSNotificationCenter::defaultCenter().postNotificationName(kQVBackgroundWasTapped);
}

void QVPreloginContainerViewController::viewWillAppear(bool animated) {
    QVBasePreloginViewController::viewWillAppear(animated);
    auto& centre = NSNotificationCenter::defaultCenter();
    const auto self = sharedAs<QVPreloginContainerViewController>();
    // Observations are rebuilt on each appearance and dropped on disappearance, so a card hidden
    // under another stops reacting, and repeated appearances never register twice.
    observations_.clear();
    // Button-enable notifications are heard only when this card is their object; keyboard
    // notifications are heard from any sender.
    observations_.push_back(
        centre.observe(kQVPreloginButtonShouldEnable, self,
                       weakly(self, &QVPreloginContainerViewController::enableActionButton)));
    observations_.push_back(centre.observe(
        UIKeyboardWillShowNotification, nullptr,
        weakly(self, &QVPreloginContainerViewController::keyboardDidAppearNotification)));
    observations_.push_back(centre.observe(
        UIKeyboardWillHideNotification, nullptr,
        weakly(self, &QVPreloginContainerViewController::keyboardDidDisappearNotification)));
}

void QVPreloginContainerViewController::viewWillDisappear(bool animated) {
    QVBasePreloginViewController::viewWillDisappear(animated);
    observations_.clear();
}

void QVPreloginContainerViewController::enableActionButton(const NSNotification& notification) {
    // Only a flag is understood; anything else changes nothing.
    const auto& info = notification.userInfo;
    const auto button = actionButton.lock();
    if (button && info.is_object() && info.contains(kQVPreloginButtonEnabledKey) &&
        info[kQVPreloginButtonEnabledKey].is_boolean()) {
        button->setEnabled(info[kQVPreloginButtonEnabledKey].get<bool>());
    }
}

CGFloat QVPreloginContainerViewController::bottomPadding() const {
    const auto footer = footerView.lock();
    const CGFloat footerHeight = footer ? footer->frame().size.height : 0;
    // On pad, 102 is added to the footer's height. On phones the footer, the link's height and
    // both link spacings add up; with the nib's values, 80 + 44 + 12 + 8 = 144. An outlet that
    // can't be locked adds 0.
    if (isPad()) {
        return footerHeight + 102;
    }
    const auto link = footerButton.lock();
    const auto top = footerTextTopConstraint.lock();
    const auto bottom = footerTextBottomConstraint.lock();
    return footerHeight + (link ? link->frame().size.height : 0) +
           (bottom ? bottom->constant() : 0) + (top ? top->constant() : 0);
}

void QVPreloginContainerViewController::keyboardDidAppearNotification(
    const NSNotification& notification) {
    const auto& info = notification.userInfo;
    // Without the end-frame entry, the insets stay as they are.
    if (!info.is_object() || !info.contains(UIKeyboardFrameEndUserInfoKey)) {
        return;
    }
    // Example: a 291-point keyboard over a padding of 144 gives an inset of 147, and a 120-point
    // keyboard gives 0.
    const CGRect end = CGRectValue(info[UIKeyboardFrameEndUserInfoKey]);
    // A keyboard lower than the padding under the scroll view covers none of it.
    _setContentInsetBottom(std::max<CGFloat>(0, end.size.height - bottomPadding()));
}

void QVPreloginContainerViewController::keyboardDidDisappearNotification(
    const NSNotification& /*notification*/) {
    _setContentInsetBottom(0);
}

void QVPreloginContainerViewController::_setContentInsetBottom(CGFloat bottom) {
    if (const auto scrollView = contentView.lock()) {
        // The indicator inset matches the content inset, so the scroll bar also stops above the
        // keyboard.
        scrollView->contentInset = UIEdgeInsetsMake(0, 0, bottom, 0);
        scrollView->scrollIndicatorInsets = UIEdgeInsetsMake(0, 0, bottom, 0);
    }
}

void QVPreloginContainerViewController::viewDidLayoutSubviews() {
    QVBasePreloginViewController::viewDidLayoutSubviews();
    if (const auto scrollView = contentView.lock()) {
        // The step is placed by the scroll view, which lays out after this view: place it now.
        scrollView->layoutIfNeeded();
        // The content size copies the step's laid-out frame, which gives the scroll view its
        // scrollable height.
        scrollView->setContentSize(contentViewController_->view()->frame().size);
    }
    const auto shadow = shadowView.lock();
    if (!shadow) {
        return;
    }
    // Pads show no shadow. On phones the path is rebuilt from the current bounds on every layout,
    // so the shadow follows the panel's size; its corner radius of 6 sits just outside the panel's
    // 5.
    if (isPad()) {
        shadow->setHidden(true);
        return;
    }
    shadow->setBackgroundColor(UIColor::clearColor());
    auto& layer = *shadow->layer();
    layer.shadowPath = UIBezierPath::bezierPathWithRoundedRect(shadow->bounds(), 6).CGPath();
    layer.shadowColor = QVStyleHelper::registrationShadowColor();
    layer.shadowOffset = {0, 0};
    layer.shadowRadius = 6;
    layer.shadowOpacity = 0.1f;
}

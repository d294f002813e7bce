/*
 * Drives a method-choice step. `viewDidLoad` styles the parts the nib connected, makes the step
 * the e-mail field's delegate and hooks up taps. `viewDidAppear` places the e-mail row under the
 * block, either once after loading or by sliding it back down after a return. When the field
 * starts editing, the row slides to the top with touches off, then the next step is pushed. The
 * row's place lives in `emailTopConstraint`: the block's height while choices show, 0 after
 * sliding up. Background taps end editing and close the banner.
 */
#include "app/Controllers/Prelogin/QVPreloginMethodChoiceViewController.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

void QVPreloginMethodChoiceViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    // Reset on every load, so a reloaded view gets its row placed once more.
    isFirstLoad_ = true;
    const auto banner = errorBanner.view.lock();
    // By default the banner holds the log-in error text from load; a step that returns nothing
    // leaves the text to `show`.
    if (const auto text = initialErrorText(); text && banner) {
        banner->setupWithText(NSLocalizedString(*text));
    }
    const auto self = sharedAs<QVPreloginMethodChoiceViewController>();
    if (const auto button = facebookButton.lock()) {
        button->addTarget(self, &QVPreloginMethodChoiceViewController::facebookButtonAction,
                          UIControlEventTouchUpInside);
        styleSocialButton(*button, "QVPrelogin.Registration.Facebook.Button");
    }
    const Texts keys = texts();
    // Each label is paired with its text style and strings key. A label whose outlet is gone is
    // skipped in the loop below.
    const std::pair<std::weak_ptr<UILabel>, std::pair<QVTextStyle, const char*>> labels[] = {
        {titleLabel, {QVTextStyle::SignInHeading, keys.title}},
        {descriptionLabel, {QVTextStyle::SignInDescription, keys.description}},
        {facebookLabel, {QVTextStyle::SignInBody, keys.facebookCaption}},
        {emailLabel, {QVTextStyle::SignInAction, keys.emailCaption}}};
    for (const auto& [weakLabel, style] : labels) {
        if (const auto label = weakLabel.lock()) {
            label->setAttributedText(
                QVStyleHelper::applyTextStyle(style.first, NSLocalizedString(style.second)));
        }
    }
    if (const auto row = emailFieldView.lock()) {
        // The row's text field reports to this step, so starting to edit triggers
        // `_slideUpAndContinue`.
        row->setupWithImageFor(QVPreloginFieldType::Email);
        // The step, not the row, hears the row's text field: it never lets the viewer type here.
        row->textField()->delegate = self;
    }
    if (const auto divider = emailTopDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    // Small screens get a 55 pt e-mail row.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto height = emailHeightConstraint.lock()) {
            height->setConstant(55);
        }
    }
    // A tap anywhere on the step's own view ends editing and closes the banner.
    view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        self, &QVPreloginMethodChoiceViewController::backgroundTapped));
    auto& centre = NSNotificationCenter::defaultCenter();
    // Both observations are kept for as long as the step holds `observations_`. A background tap
    // posted elsewhere acts like a tap here, and a tap on a sign-in field only closes the banner.
    observations_.push_back(
        centre.observe(kQVBackgroundWasTapped, nullptr,
                       weakly(self, [](QVPreloginMethodChoiceViewController& step,
                                       const NSNotification&) { step.backgroundTapped(); })));
    observations_.push_back(
        centre.observe(kQVPreloginFieldWasTapped, nullptr,
                       weakly(self, [](QVPreloginMethodChoiceViewController& step,
                                       const NSNotification&) { step._hideError(); })));
}

std::optional<std::string> QVPreloginMethodChoiceViewController::initialErrorText() const {
    return "QVPrelogin.Login.Error";
}

CGFloat QVPreloginMethodChoiceViewController::blockHeight() {
    const auto block = blockView.lock();
    // A missing block gives 0, which `viewDidAppear` would read as a row that has slid up.
    return block ? block->intrinsicContentSize().height : 0;
}

CGFloat QVPreloginMethodChoiceViewController::_emailTopSpace() const {
    const auto top = emailTopConstraint.lock();
    return top ? top->constant() : 0;
}

void QVPreloginMethodChoiceViewController::_setEmailTopSpace(CGFloat space) {
    if (const auto top = emailTopConstraint.lock()) {
        top->setConstant(space);
    }
    // Only marks layout as needed: callers run `layoutIfNeeded`, inside an animation when the move
    // should slide.
    view()->setNeedsLayout();
}

void QVPreloginMethodChoiceViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(pageView(), nullptr);
    // 0 means the row slid up before the next step was pushed, so the row slides back to the
    // block's height, e.g. 300. On first load the constant is the nib's nonzero start, so it is
    // set once without animation. Any later appearance leaves the row where it is.
    if (_emailTopSpace() == 0) {
        // Back from the next step: the row slides down below the block again.
        const CGFloat height = blockHeight();
        const auto stepView = view();
        UIView::animate(kSlideDuration, [this, stepView, height] {
            _setEmailTopSpace(height);
            stepView->layoutIfNeeded();
        });
    } else if (isFirstLoad_) {
        _setEmailTopSpace(blockHeight());
        view()->layoutIfNeeded();
        isFirstLoad_ = false;
    }
}

void QVPreloginMethodChoiceViewController::textFieldDidBeginEditing(UITextField& textField) {
    _slideUpAndContinue(textField);
}

// The field takes focus and then refuses touches, so a second tap can't start another slide.
void QVPreloginMethodChoiceViewController::_slideUpAndContinue(UITextField& textField) {
    const auto field = textField.sharedAs<UITextField>();
    field->becomeFirstResponder();
    field->userInteractionEnabled = false;
    // Nothing else on the step takes a touch during the slide, so a social sign-in can't start
    // while the next step is being pushed.
    const auto stepView = view();
    stepView->userInteractionEnabled = false;
    // The row's top goes to 0 in the same animated layout pass, so the row slides to the top of
    // the step.
    UIView::animate(
        kSlideDuration,
        [this, stepView] {
            _setEmailTopSpace(0);
            stepView->layoutIfNeeded();
        },
        weakly(sharedAs<QVPreloginMethodChoiceViewController>(),
               [field, stepView](QVPreloginMethodChoiceViewController& step, bool) {
                   step.navigateToEmailStep();
                   field->resignFirstResponder();
                   field->userInteractionEnabled = true;
                   stepView->userInteractionEnabled = true;
               }));
}

void QVPreloginMethodChoiceViewController::_dismissKeyboard() {
    if (const auto row = emailFieldView.lock()) {
        // Forces the field to give up focus and hide the keyboard.
        row->textField()->endEditing(true);
    }
    _hideError();
}

void QVPreloginMethodChoiceViewController::_hideError() {
    // The banner's height is ignored. The row's top is set back to the block's height inside the
    // closing animation, so the row moves with the banner.
    errorBanner.hide(*view(), [this](CGFloat) {
        // A row that has slid up stays at the top.
        if (_emailTopSpace() != 0) {
            _setEmailTopSpace(blockHeight());
        }
    });
}

/*
 * Shows and hides a banner by moving its layout constraints. On awake it records the nib's
 * starting constants. Showing restores them, and hiding shifts the view up by its own height. An
 * animated show slides the banner in, then drops the title into place. Every show, hide and tap
 * bumps a transition counter. Completion blocks compare that counter with the value they captured,
 * so a block from an older transition does nothing.
 */
#include "app/Views/QVDismissableAlertView.h"

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Weakly.h"

namespace {

// A missing outlet is skipped, so the view still works when the nib leaves out one of these
// constraints.
void setConstant(const std::weak_ptr<NSLayoutConstraint>& constraint, double constant) {
    if (const auto strong = constraint.lock()) {
        strong->setConstant(constant);
    }
}

// A missing constraint reads as 0, and 0 is then what the in-position restores.
double constantOf(const std::weak_ptr<NSLayoutConstraint>& constraint) {
    const auto strong = constraint.lock();
    return strong ? strong->constant() : 0;
}

}  // namespace

void QVDismissableAlertView::awakeFromNib() {
    QVBaseView::awakeFromNib();
    if (const auto container = containerView.lock()) {
        container->setBackgroundColor(QVStyleHelper::pinkRedColor());
    }
    // These are read before any show or hide changes them. _applyInConstraints and _dropTitleIn
    // restore these recorded values.
    originalLabelTopConstraint = constantOf(labelTopConstraint);
    originalContainerBottomConstraint = constantOf(containerBottomConstraint);
    originalViewTopConstraint = constantOf(viewTopConstraint);
}

void QVDismissableAlertView::setupWithTitle(const std::string& title) {
    if (const auto label = alertTitle.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::LooseBody, title));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    // Set up at every load: one recognizer is enough.
    if (const auto container = containerView.lock(); container && !dismissRecognizer_) {
        // A tap on the container calls dismissAlertView.
        dismissRecognizer_ = std::make_shared<UITapGestureRecognizer>(
            sharedAs<QVDismissableAlertView>(), &QVDismissableAlertView::dismissAlertView);
        container->addGestureRecognizer(dismissRecognizer_);
    }
    // Lays out now, so the title label's frame height is current when _dropTitleIn reads it.
    layoutIfNeeded();
}

void QVDismissableAlertView::show(bool animated) {
    // Each call takes a new number, so completions left over from earlier animations see a
    // mismatch and skip their work.
    ++transition_;
    if (animated) {
        _animateIn();
        return;
    }
    _applyInConstraints();
    layoutIfNeeded();
}

void QVDismissableAlertView::hide(bool animated) {
    ++transition_;
    if (animated) {
        _animateOut();
        return;
    }
    _applyOutConstraints();
    // The banner is hidden only after its constraints have moved it up out of place.
    setHidden(true);
    layoutIfNeeded();
}

// A tap always animates the banner out, whether or not it was shown with animation.
void QVDismissableAlertView::dismissAlertView(UITapGestureRecognizer* /*sender*/) {
    ++transition_;
    _animateOut();
}

void QVDismissableAlertView::_applyInConstraints() {
    setHidden(false);
    setConstant(viewTopConstraint, originalViewTopConstraint);
    setConstant(viewBottomConstraint, 0);
    setConstant(labelTopConstraint, originalLabelTopConstraint);
}

void QVDismissableAlertView::_applyOutConstraints() {
    // The top and bottom are shifted together by the view's height. A 60-high banner gets a top
    // constant of −60 and a bottom constant of 60.
    const CGFloat height = frame().size.height;
    setConstant(viewTopConstraint, -height);
    setConstant(viewBottomConstraint, height);
}

void QVDismissableAlertView::_animateIn() {
    // The current position is laid out first, so the slide starts from where the banner is, not
    // from where the new constants put it.
    layoutIfNeeded();
    _applyInConstraints();
    if (const auto label = alertTitle.lock()) {
        label->setAlpha(0);
        // The title fades in over the same 0.6 seconds as the slide.
        UIView::animate(0.6, [&label] { label->setAlpha(1); });
    }
    UIView::animate(
        0.6, 0, 0.65, 0.65, UIViewAnimationOptionNone, [this] { layoutIfNeeded(); },
        weakly(sharedAs<QVDismissableAlertView>(),
               [transition = transition_](QVDismissableAlertView& self, bool) {
                   // The title drops in only if no show, hide or tap came during the slide.
                   if (self.transition_ == transition) {
                       self._dropTitleIn();
                   }
               }));
}

void QVDismissableAlertView::_dropTitleIn() {
    const auto label = alertTitle.lock();
    // The title starts one label height above its place, so a 20-high title gets −20, and the
    // container bottom goes to 60. Both are laid out at once without animation. The recorded
    // constants are then restored and animated to after a 0.15-second delay.
    setConstant(labelTopConstraint, label ? -label->frame().size.height : 0);
    setConstant(containerBottomConstraint, 60);
    layoutIfNeeded();
    setConstant(labelTopConstraint, originalLabelTopConstraint);
    setConstant(containerBottomConstraint, originalContainerBottomConstraint);
    UIView::animate(
        0.6, 0.15, 0.45, 0.65, UIViewAnimationOptionNone, [this] { layoutIfNeeded(); }, nullptr);
}

void QVDismissableAlertView::_animateOut() {
    // Lays out the current position first, for the same reason as in _animateIn, before moving the
    // constraints out.
    layoutIfNeeded();
    _applyOutConstraints();
    UIView::animate(
        0.3, [this] { layoutIfNeeded(); },
        weakly(sharedAs<QVDismissableAlertView>(),
               [transition = transition_](QVDismissableAlertView& self, bool) {
                   // A show since this hide began keeps the banner up.
                   if (self.transition_ == transition) {
                       self.setHidden(true);
                   }
               }));
}

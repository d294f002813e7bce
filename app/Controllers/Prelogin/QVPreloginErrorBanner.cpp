#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"

#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIScrollView.h"

void QVPreloginErrorBanner::show(UIView& stepView, const std::string& text,
                                 const std::shared_ptr<UIScrollView>& scrollView) {
    const auto banner = view.lock();
    if (!banner || !heightConstraint) {
        return;
    }
    isDisplayed_ = true;
    banner->setupWithText(text);
    heightConstraint->setConstant(0);
    if (scrollView) {
        scrollView->setContentOffset({0, -scrollView->contentInset.top}, true);
    }
    stepView.layoutIfNeeded();
    _animateHeight(stepView,
                   banner->systemLayoutSizeFittingSize({banner->bounds().size.width, 0}).height);
}

void QVPreloginErrorBanner::hide(UIView& stepView) {
    if (!isDisplayed_) {
        return;
    }
    isDisplayed_ = false;
    _animateHeight(stepView, 0);
}

void QVPreloginErrorBanner::_animateHeight(UIView& stepView, CGFloat height) {
    if (heightConstraint) {
        heightConstraint->setConstant(height);
    }
    const auto step = stepView.sharedAs<UIView>();
    // A step as high as its content grows with the banner, so its card places it again.
    step->invalidateIntrinsicContentSize();
    UIView::animate(kDuration, [step] { step->layoutIfNeeded(); });
}

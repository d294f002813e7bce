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
    const auto step = stepView.sharedAs<UIView>();
    const auto constraint = heightConstraint;
    UIView::animate(kDuration, [banner, step, constraint] {
        banner->removeConstraint(constraint);
        step->layoutIfNeeded();
        constraint->setConstant(
            banner->systemLayoutSizeFittingSize({banner->bounds().size.width, 0}).height);
        banner->addConstraint(constraint);
        step->layoutIfNeeded();
    });
}

void QVPreloginErrorBanner::hide(UIView& stepView) {
    if (!isDisplayed_) {
        return;
    }
    isDisplayed_ = false;
    if (heightConstraint) {
        heightConstraint->setConstant(0);
    }
    const auto step = stepView.sharedAs<UIView>();
    step->setNeedsLayout();
    UIView::animate(kDuration, [step] { step->layoutIfNeeded(); });
}

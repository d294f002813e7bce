#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"

#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIScrollView.h"

void QVPreloginErrorBanner::show(UIView& stepView, const std::string& text,
                                 const std::shared_ptr<UIScrollView>& scrollView,
                                 const std::shared_ptr<UIView>& marked,
                                 const Alongside& alongside) {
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
    std::function<void()> showMarked;
    if (scrollView && marked) {
        showMarked = [weakScrollView = std::weak_ptr(scrollView),
                      weakMarked = std::weak_ptr(marked)] {
            const auto scrolled = weakScrollView.lock();
            const auto row = weakMarked.lock();
            if (scrolled && row && row->isDescendantOfView(scrolled.get())) {
                scrolled->scrollRectToVisible(
                    scrolled->convertRectFromView(row->bounds(), row.get()), true);
            }
        };
    }
    _animateHeight(stepView,
                   banner->systemLayoutSizeFittingSize({banner->bounds().size.width, 0}).height,
                   alongside, std::move(showMarked));
}

void QVPreloginErrorBanner::hide(UIView& stepView, const Alongside& alongside) {
    if (!isDisplayed_) {
        return;
    }
    isDisplayed_ = false;
    _animateHeight(stepView, 0, alongside);
}

void QVPreloginErrorBanner::_animateHeight(UIView& stepView, CGFloat height,
                                           const Alongside& alongside,
                                           std::function<void()> completion) {
    if (heightConstraint) {
        heightConstraint->setConstant(height);
    }
    if (alongside) {
        alongside(height);
    }
    const auto step = stepView.sharedAs<UIView>();
    // A step as high as its content grows with the banner, so its card places it again.
    step->invalidateIntrinsicContentSize();
    UIView::animate(
        kDuration, [step] { step->layoutIfNeeded(); },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

/*
 * Opens and closes a step's error banner by animating its height constraint. `show` sets the text,
 * collapses the banner to 0, scrolls any scroll view back to its top and lays the step out, then
 * animates to the banner's fitting height. `hide` animates back to 0. Both go through
 * `_animateHeight`, which sets the constant, calls `Alongside` so other constraints change in the
 * same animation, invalidates the step's intrinsic size and animates the step's layout over
 * `kDuration`. `isDisplayed_` records the last open or close.
 */
#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"

#include <algorithm>

#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIScrollView.h"

void QVPreloginErrorBanner::show(UIView& stepView, const std::string& text,
                                 const std::shared_ptr<UIScrollView>& scrollView,
                                 const std::shared_ptr<UIView>& marked,
                                 const Alongside& alongside) {
    // Without the banner view or its height constraint nothing changes, not even `isDisplayed_`.
    const auto banner = view.lock();
    if (!banner || !heightConstraint) {
        return;
    }
    isDisplayed_ = true;
    banner->setupWithText(text);
    // Starting from 0 makes every `show`, even on an already open banner, animate open from closed
    // with the new text.
    heightConstraint->setConstant(0);
    if (scrollView) {
        // An offset of minus the top inset is the content's top with the inset showing: an inset
        // of 20 gives (0, -20).
        scrollView->setContentOffset({0, -scrollView->contentInset.top}, true);
    }
    // Applies the collapsed height and the scroll before the measurement and animation below, so
    // the animation starts from closed.
    stepView.layoutIfNeeded();
    std::function<void()> showMarked;
    if (scrollView && marked) {
        // Held weakly because this runs only when the 0.3 s animation ends; if any of the three is
        // gone, or either view has left the scroll view, nothing scrolls.
        showMarked = [weakScrollView = std::weak_ptr(scrollView),
                      weakBanner = std::weak_ptr(banner), weakMarked = std::weak_ptr(marked)] {
            const auto scrolled = weakScrollView.lock();
            const auto shown = weakBanner.lock();
            const auto row = weakMarked.lock();
            if (!scrolled || !shown || !row || !row->isDescendantOfView(scrolled.get()) ||
                !shown->isDescendantOfView(scrolled.get())) {
                return;
            }
            // The span from the banner down to the row: where it is too long to show whole, its
            // start shows, so the message is never scrolled out for the row's sake.
            const CGRect bannerRect = scrolled->convertRectFromView(shown->bounds(), shown.get());
            const CGRect rowRect = scrolled->convertRectFromView(row->bounds(), row.get());
            // Example: a banner at y 0–60 and a row at 400–455 give a rect at y 0, 455 high, with
            // the row's x and width.
            const CGFloat top = std::min(CGRectGetMinY(bannerRect), CGRectGetMinY(rowRect));
            const CGFloat bottom = std::max(CGRectGetMaxY(bannerRect), CGRectGetMaxY(rowRect));
            scrolled->scrollRectToVisible(
                {{CGRectGetMinX(rowRect), top}, {rowRect.size.width, bottom - top}}, true);
        };
    }
    // The height is the smallest that fits the new text at the banner's current width.
    // `showMarked` stays empty without a scroll view or row, and the completion then does nothing.
    _animateHeight(stepView,
                   banner->systemLayoutSizeFittingSize({banner->bounds().size.width, 0}).height,
                   alongside, std::move(showMarked));
}

void QVPreloginErrorBanner::hide(UIView& stepView, const Alongside& alongside) {
    // A second `hide`, or one before any `show`, neither calls `Alongside` nor animates.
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
        // Set before `alongside` runs, so both constraint changes land in the one animated layout
        // pass.
        heightConstraint->setConstant(height);
    }
    if (alongside) {
        alongside(height);
    }
    const auto step = stepView.sharedAs<UIView>();
    // A step as high as its content grows with the banner, so its card places it again.
    step->invalidateIntrinsicContentSize();
    // The completion runs whether or not the animation finished.
    UIView::animate(
        kDuration, [step] { step->layoutIfNeeded(); },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

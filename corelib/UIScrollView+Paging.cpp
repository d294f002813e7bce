/*
 * Maps between a horizontal page index and a scroll view's content offset, with each page as wide
 * as the view.
 */
#include "corelib/UIScrollView+Paging.h"

#include <cmath>

long centeredPage(const UIScrollView& scrollView) {
    const CGFloat width = scrollView.bounds().size.width;
    // Written as a negation so that a NaN width also gives 0. Offset 250 over width 100 is 2.5,
    // which lround turns into page 3.
    if (!(width > 0)) {
        return 0;
    }
    return std::lround(scrollView.contentOffset().x / width);
}

void setCenteredPage(UIScrollView& scrollView, long page, bool animated) {
    scrollView.setContentOffset({static_cast<CGFloat>(page) * scrollView.bounds().size.width, 0},
                                animated);
}

void setCenteredPage(UIScrollView& scrollView, long page) {
    setCenteredPage(scrollView, page, false);
}

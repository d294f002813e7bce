/*
 * Sizes a label to its text at its scroll view's width and sets the scroll content to match.
 */
#include "app/Views/Show/QVScrollingText.h"

#include <cmath>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

CGFloat QVFitTextInScrollView(UIScrollView& scrollView, UILabel& label, CGFloat bottomSpacing) {
    // Layout runs first so the width is final; ceil keeps a fractional last line from being
    // clipped.
    scrollView.layoutIfNeeded();
    const CGFloat width = scrollView.bounds().size.width;
    const CGFloat height = std::ceil(label.sizeThatFits(CGSizeMake(width, 100000)).height);
    label.setFrame(CGRectMake(0, 0, width, height));
    scrollView.setContentSize(CGSizeMake(width, height + bottomSpacing));
    return height;
}

/*
 * Keeps a page count and a current page clamped into it, lays the dots out as a centred row and
 * draws them. A tap becomes a one-page step.
 */
#include "platform/ui/UIPageControl.h"

#include <algorithm>

#include "platform/ui/CGContext.h"

namespace {
constexpr CGFloat kHeight = 37;
}

UIPageControl::UIPageControl(const CGRect& frame)
    : UIControl(frame),
      pageIndicatorTintColor(UIColor::colorWithWhite(1, 0.2)),
      currentPageIndicatorTintColor(UIColor::whiteColor()) {}

void UIPageControl::setNumberOfPages(long pages) {
    // Negative counts become 0, and re-setting the current page clamps it into the new range.
    numberOfPages_ = std::max(0L, pages);
    setCurrentPage(currentPage_);
}

void UIPageControl::setCurrentPage(long page) {
    // With no pages the range collapses to 0..0, so the current page is 0.
    currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
}

bool UIPageControl::showsIndicators() const {
    return numberOfPages_ > (hidesForSinglePage ? 1 : 0);
}

CGSize UIPageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) {
        return {0, kHeight};
    }
    // Example: 3 pages with diameter 7 and margin 9 give 3*7 + 2*9 = 39 points wide, and the
    // height is always 37.
    return {pages * indicatorDiameter + (pages - 1) * indicatorMargin, kHeight};
}

CGSize UIPageControl::sizeThatFits(CGSize /*size*/) const {
    return sizeForNumberOfPages(numberOfPages_);
}

CGRect UIPageControl::indicatorRectForPage(long page) const {
    const CGRect area = bounds();
    const CGFloat width = sizeForNumberOfPages(numberOfPages_).width;
    // The row is centred in the bounds, and dot n starts n * (diameter + margin) from its left
    // edge.
    const CGFloat left = CGRectGetMidX(area) - width / 2;
    return CGRectMake(left + page * (indicatorDiameter + indicatorMargin),
                      CGRectGetMidY(area) - indicatorDiameter / 2, indicatorDiameter,
                      indicatorDiameter);
}

void UIPageControl::endTrackingWithTouch(const UITouch& touch, const UIEvent& event) {
    if (!isTouchInside()) {
        return;
    }
    const long before = currentPage_;
    const bool forward = touch.locationInView(this).x >= CGRectGetMidX(bounds());
    // At either end the clamp keeps the page unchanged, so no event is sent.
    setCurrentPage(currentPage_ + (forward ? 1 : -1));
    if (currentPage_ != before) {
        sendActionsForControlEvents(UIControlEventValueChanged, &event);
    }
}

void UIPageControl::drawRect(const CGRect& /*rect*/, CGContext& context) {
    if (!showsIndicators()) {
        return;
    }
    for (long page = 0; page < numberOfPages_; ++page) {
        const auto& color =
            page == currentPage_ ? currentPageIndicatorTintColor : pageIndicatorTintColor;
        if (color) {
            context.fillPath(CGPath::ellipseInRect(indicatorRectForPage(page)), *color,
                             CGPathFillRule::Winding);
        }
    }
}

#pragma once

#include <memory>

#include "platform/ui/UIControl.h"

// A row of dots, one per page, the current one highlighted. A tap on the left of the middle
// goes back a page, on the right forward, and sends value-changed when the page changed. With
// hidesForSinglePage and at most one page it shows nothing.
class UIPageControl : public UIControl {
  public:
    explicit UIPageControl(const CGRect& frame = CGRectZero);

    long numberOfPages() const { return numberOfPages_; }
    // The current page stays within the new count.
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    // Clamped to the pages there are.
    void setCurrentPage(long page);
    bool hidesForSinglePage = false;

    std::shared_ptr<UIColor> pageIndicatorTintColor;
    std::shared_ptr<UIColor> currentPageIndicatorTintColor;
    CGFloat indicatorDiameter = 7;
    // The space between two dots.
    CGFloat indicatorMargin = 9;

    // Whether any dot is drawn.
    bool showsIndicators() const;
    // The size the dots of `pages` pages take.
    CGSize sizeForNumberOfPages(long pages) const;
    CGSize sizeThatFits(CGSize size) const override;
    // The rectangle of a page's dot, in bounds coordinates.
    CGRect indicatorRectForPage(long page) const;
    void drawRect(const CGRect& rect, CGContext& context) override;

  protected:
    void endTrackingWithTouch(const UITouch& touch, const UIEvent& event) override;

  private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
};

#pragma once

#include <string>

#include "platform/ui/UIView.h"
#include "platform/ui/WebPage.h"

// The page inside a web view's scroll view: laid out in the scroll view's width, as tall as the
// page, drawing only the part in sight.
class UIWebDocumentView : public UIView {
  public:
    using UIView::UIView;

    const WebPage& page() const { return page_; }
    // Shows `page`, laid out in the view's width.
    void setPage(WebPage page);
    // Lays the page out in `width` points unless it already is, and takes the page's size.
    void layoutPageInWidth(CGFloat width);

    // The text of the paragraphs in sight (in the scroll view's bounds).
    std::string visibleText() const;

    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    // Its superview's bounds, in its own coordinates.
    CGRect _visibleRect() const;

    WebPage page_;
};

/*
 * Holds a web page, laid out in a given width, and sizes the view to that width and the page's
 * height, keeping its origin. Drawing and visibleText use only the part inside the superview's
 * bounds.
 */
#include "platform/ui/UIWebDocumentView.h"

void UIWebDocumentView::setPage(WebPage page) {
    page_ = std::move(page);
    page_.layout(bounds().size.width);
    setFrame({frame().origin, {bounds().size.width, page_.contentHeight()}});
}

void UIWebDocumentView::layoutPageInWidth(CGFloat width) {
    // Layout runs only when the width changed, and setFrame only when the size did, so repeated
    // layout passes cost nothing.
    if (page_.layoutWidth() != width) {
        page_.layout(width);
    }
    const CGSize size = {width, page_.contentHeight()};
    if (frame().size != size) {
        setFrame({frame().origin, size});
    }
}

std::string UIWebDocumentView::visibleText() const {
    return page_.textInRect(_visibleRect());
}

CGRect UIWebDocumentView::_visibleRect() const {
    if (!superview()) {
        return bounds();
    }
    // With no superview the view's own bounds count as the part in sight.
    return convertRectFromView(superview()->bounds(), superview());
}

void UIWebDocumentView::drawRect(const CGRect& /*rect*/, CGContext& context) {
    page_.draw(context, _visibleRect());
}

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CGContext.h"
#include "platform/ui/CSSStyleSheet.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIGeometry.h"

// A link inside a block of text.
struct WebPageLink {
    std::string text;  // as shown, whitespace collapsed
    std::string href;  // as written
    NSRange range;     // in the block's text
};

// A rectangle of the page in the flow of blocks: an element's box with its background, or a
// paragraph of styled text (an element's inline content, with any list marker before it).
struct WebPageBlock {
    std::string tag;  // the element the block stands for
    UIEdgeInsets margin;
    UIEdgeInsets padding;
    std::shared_ptr<UIColor> backgroundColor;
    std::optional<NSAttributedString> text;  // for paragraphs
    std::vector<WebPageLink> links;
    std::vector<WebPageBlock> children;
    // Where layout put it, in page coordinates (padding included, margins not).
    CGRect frame;
};

// An HTML page turned into styled text blocks. The HTML is read with libxml2's forgiving HTML
// parser (no network, no error output), so any input gives a page. Styles come from a built-in
// default sheet, the page's <style> elements and style attributes, in the CSS subset that
// CSSStyleSheet reads: colour, background(-color), font-size, font-family, font-weight,
// font-style, text-align, line-height, margin, padding and display. Scripts are never run.
class WebPage {
  public:
    // An empty page.
    WebPage() = default;
    static WebPage parse(const std::string& html);

    // Lays the blocks out in `width` points; the page's height follows.
    void layout(CGFloat width);
    CGFloat contentHeight() const { return contentHeight_; }
    CGFloat layoutWidth() const { return layoutWidth_; }

    const WebPageBlock& root() const { return root_; }
    // The paragraphs in reading order.
    std::vector<const WebPageBlock*> paragraphs() const;
    // Every link, in reading order.
    std::vector<WebPageLink> links() const;
    // The page's text, paragraphs separated by line breaks.
    std::string text() const;
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    const std::optional<std::string>& title() const { return title_; }

    // The link a finger at `point` (page coordinates) touches, if any.
    std::optional<WebPageLink> linkAtPoint(CGPoint point) const;
    // Where a finger touches the first link showing `text`: the middle of its first character
    // (page coordinates).
    std::optional<CGPoint> pointOfLinkWithText(const std::string& text) const;
    // The text of the paragraphs that meet `rect` (page coordinates), separated by line breaks.
    std::string textInRect(const CGRect& rect) const;

    // Draws what meets `rect` of the page (page coordinates) with the page's top-left corner at
    // the origin.
    void draw(CGContext& context, const CGRect& rect) const;

  private:
    friend class WebPageBuilder;

    WebPageBlock root_;
    std::shared_ptr<UIColor> backgroundColor_;
    std::optional<std::string> title_;
    CGFloat contentHeight_ = 0;
    CGFloat layoutWidth_ = 0;
};

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWebDocumentView.h"
#include "platform/ui/UIWebViewDelegate.h"
#include "platform/ui/WebPage.h"

class UITapGestureRecognizer;

// What became of a click on a link.
enum class UIWebViewLinkClick {
    Started,   // the delegate allowed it and the new page is loading
    Refused,   // the delegate refused it, or it was a script link (never run)
    NotFound,  // no link shows that text
};

// Shows HTML pages as styled text (see WebPage), laid out in the view's width, in a scroll view
// that fills it (a finger drags it with the scroll view's whole delegate sequence; a new page
// starts at the top; the page's background fills the scroll view). Every navigation goes
// through the delegate's should-start with its type: loading a page in code is "other", a
// tapped or clicked link "link clicked". An allowed load starts on a later turn (did-start, then
// the page replaces the old one and did-finish on the turn after). Only pages given as text and
// file URLs can be loaded; scripts never run and "javascript:" links are refused.
class UIWebView : public UIView {
  public:
    explicit UIWebView(const CGRect& frame = CGRectZero);
    ~UIWebView() override;

    std::weak_ptr<UIWebViewDelegate> delegate;

    // Keeps `html` and `baseURL` (against which the page's links resolve) at once and loads the
    // page from them.
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL);
    // Loads a file URL's page; other schemes fail to load (this web view reaches no network).
    void loadRequest(const NSURLRequest& request);
    // Ends a load in progress, which then neither finishes nor fails.
    void stopLoading();
    bool isLoading() const { return loading_; }

    // What the last loadHTMLString was given.
    const std::string& HTMLString() const { return html_; }
    const std::optional<NSURL>& baseURL() const { return baseURL_; }
    // The request of the page shown (the base URL, "about:blank" without one).
    const std::optional<NSURLRequest>& request() const { return request_; }
    // The page shown, laid out in the view's width.
    const WebPage& page() const { return document_->page(); }
    // What scrolls the page: its content is the page, as wide as the view.
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

    // What a click does: the first link showing `text` (white space collapsed), resolved
    // against the page's URL, goes through should-start as "link clicked". A tap on a link's
    // text does the same with that link.
    UIWebViewLinkClick clickLinkWithText(const std::string& text);
    // A navigation the page itself starts (a script changing its location, a form), through
    // should-start with `type`; answers whether it was allowed.
    bool requestNavigation(const NSURLRequest& request, UIWebViewNavigationType type);

    void layoutSubviews() override;
    void didMoveToWindow() override;

  private:
    UIWebViewLinkClick _followLink(const WebPageLink& link);
    void _handleTap(UITapGestureRecognizer* recognizer);
    // The page in the view's width, and the scroll view's content as large.
    void _layoutPage();
    // Asks the delegate (when `ask`) on a later turn, then loads what `produce` gives.
    void _startLoad(NSURLRequest request, bool ask,
                    std::function<std::optional<WebPage>(NSError&)> produce);
    void _loadAllowed(const NSURLRequest& request);
    bool _shouldStart(const NSURLRequest& request, UIWebViewNavigationType type);
    void _cancelPending();
    std::shared_ptr<UIWebViewDelegate> _delegate() const { return delegate.lock(); }

    std::string html_;
    std::optional<NSURL> baseURL_;
    std::optional<NSURLRequest> request_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIWebDocumentView> document_;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
    bool loading_ = false;
    Cancellation pending_;
};

/*
 * Loads HTML pages, from text or from files, into a document view inside a scroll view, and
 * follows links through the delegate. Every load goes through _startLoad: it drops the step
 * already scheduled and reports a load under way as cancelled. On one run-loop turn it asks the
 * delegate, sends did-start and builds the page, and on the next it shows the page or reports the
 * failure. pending_ holds the scheduled step so that a newer load, stopLoading or the destructor
 * can cancel it. loading_ is true from did-start until the page shows or fails.
 */
#include "platform/ui/UIWebView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/ui/CSSValue.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
constexpr long kURLErrorCancelled = -999;
constexpr long kURLErrorUnsupportedURL = -1002;
constexpr long kURLErrorFileDoesNotExist = -1100;

NSError urlError(long code, const std::string& message) {
    return NSError::errorWithDomain(kURLErrorDomain, code,
                                    {{NSError::NSLocalizedDescriptionKey, message}});
}

// The page a URL leads to: a file's HTML; nothing else can be reached from here.
std::optional<WebPage> pageAt(const NSURL& url, NSError& error) {
    // Any scheme other than file fails here with the unsupported-URL error, before the file system
    // is touched.
    if (!url.isFileURL()) {
        error =
            urlError(kURLErrorUnsupportedURL, "Only files can be loaded: " + url.absoluteString());
        return std::nullopt;
    }
    std::ifstream file(url.path(), std::ios::binary);
    std::stringstream contents;
    // Covers both a file that cannot be opened and one whose contents cannot be read.
    if (!file || !(contents << file.rdbuf())) {
        error = urlError(kURLErrorFileDoesNotExist, "No page at " + url.absoluteString());
        return std::nullopt;
    }
    return WebPage::parse(contents.str());
}

bool isScriptURL(const std::string& text) {
    // The scheme is the text before the first colon, put through CSSValue::keyword; a string with
    // no colon is never a script URL.
    return text.find(':') != std::string::npos &&
           CSSValue::keyword(text.substr(0, text.find(':'))) == "javascript";
}

std::string withoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

std::string collapsedWhiteSpace(const std::string& text) {
    std::stringstream words(text);
    std::string collapsed, word;
    // Stream extraction splits on any run of white space, so "  Read\n more " becomes "Read more".
    while (words >> word) {
        collapsed += (collapsed.empty() ? "" : " ") + word;
    }
    return collapsed;
}

}  // namespace

UIWebView::UIWebView(const CGRect& frame)
    : UIView(frame),
      scrollView_(std::make_shared<UIScrollView>(bounds())),
      document_(std::make_shared<UIWebDocumentView>()) {
    scrollView_->addSubview(document_);
    addSubview(scrollView_);
    // Sizes the scroll view and the still-empty page to the bounds the view starts with.
    _layoutPage();
}

UIWebView::~UIWebView() {
    // Cancels the scheduled load step. The steps also hold only a weak pointer, so one that still
    // runs after the view is gone does nothing.
    _cancelPending();
}

void UIWebView::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) {
    html_ = html;
    baseURL_ = baseURL;
    // The request kept for the shown page is the base URL, or "about:blank" when there is none.
    // Relative links resolve against it.
    NSURLRequest request{baseURL ? *baseURL : *NSURL::URLWithString("about:blank")};
    // The HTML is captured by copy, so a later change to html_ cannot alter what this load shows.
    _startLoad(std::move(request), true,
               [html](NSError&) -> std::optional<WebPage> { return WebPage::parse(html); });
}

void UIWebView::loadRequest(const NSURLRequest& request) {
    const NSURL url = request.URL;
    _startLoad(request, true, [url](NSError& error) { return pageAt(url, error); });
}

void UIWebView::stopLoading() {
    // Clearing loading_ also stops a load whose did-start is still being sent: the check after
    // that callback returns early.
    _cancelPending();
    loading_ = false;
}

void UIWebView::_cancelPending() {
    pending_.cancel();
}

bool UIWebView::_shouldStart(const NSURLRequest& request, UIWebViewNavigationType type) {
    const auto webDelegate = _delegate();
    return !webDelegate || webDelegate->shouldStartLoadWithRequest(*this, request, type);
}

void UIWebView::_startLoad(NSURLRequest request, bool ask,
                           std::function<std::optional<WebPage>(NSError&)> produce) {
    _cancelPending();
    // Only a load that has already sent did-start gets the cancelled failure. A load still waiting
    // for its first turn is dropped without a word.
    if (loading_) {
        // The load under way gives way to this one.
        loading_ = false;
        if (const auto webDelegate = _delegate()) {
            webDelegate->didFailLoadWithError(*this, urlError(kURLErrorCancelled, "cancelled"));
        }
    }
    const std::weak_ptr<UIWebView> weakSelf = sharedAs<UIWebView>();
    pending_ = RunLoop::main().performAfterDelay(0, [weakSelf, request, ask, produce] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The step has run, so there is nothing left to cancel until the next step is scheduled.
        self->pending_ = {};
        // `ask` is false when the caller has already asked the delegate with a more precise
        // navigation type.
        if (ask && !self->_shouldStart(request, UIWebViewNavigationType::Other)) {
            return;
        }
        self->loading_ = true;
        if (const auto webDelegate = self->_delegate()) {
            webDelegate->webViewDidStartLoad(*self);
        }
        // The delegate may have called stopLoading or started another load from inside did-start.
        if (!self->loading_) {
            return;  // stopped or replaced by the delegate
        }
        NSError error;
        // The page is produced on this turn but shown only on the next one, which makes did-finish
        // come a turn after did-start.
        auto page = produce(error);
        self->pending_ = RunLoop::main().performAfterDelay(
            0, [weakSelf, request, page = std::move(page), error] {
                const auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                self->pending_ = {};
                self->loading_ = false;
                const auto webDelegate = self->_delegate();
                // On failure the page and request_ that were shown stay unchanged.
                if (!page) {
                    LOG_WARNING("UIWebView: {}", error.localizedDescription());
                    if (webDelegate) {
                        webDelegate->didFailLoadWithError(*self, error);
                    }
                    return;
                }
                // request_ changes only when a page is actually shown.
                self->request_ = request;
                self->scrollView_->setBackgroundColor(page->backgroundColor());
                self->document_->setPage(std::move(*page));
                self->_layoutPage();
                // Every new page starts scrolled to the top.
                self->scrollView_->setContentOffset(CGPointZero);
                if (webDelegate) {
                    webDelegate->webViewDidFinishLoad(*self);
                }
            });
    });
}

void UIWebView::_loadAllowed(const NSURLRequest& request) {
    const std::string target = request.URL.absoluteString();
    // A jump within the page shown loads nothing.
    if (request_ && target.find('#') != std::string::npos &&
        withoutFragment(target) == withoutFragment(request_->URL.absoluteString())) {
        return;
    }
    const NSURL url = request.URL;
    // The caller has already asked the delegate, so the load does not ask again.
    _startLoad(request, false, [url](NSError& error) { return pageAt(url, error); });
}

UIWebViewLinkClick UIWebView::clickLinkWithText(const std::string& text) {
    const std::string wanted = collapsedWhiteSpace(text);
    const auto links = page().links();
    const auto link = std::find_if(links.begin(), links.end(),
                                   [&wanted](const WebPageLink& l) { return l.text == wanted; });
    if (link == links.end()) {
        LOG_WARNING("UIWebView: no link shows \"{}\"", wanted);
        return UIWebViewLinkClick::NotFound;
    }
    return _followLink(*link);
}

UIWebViewLinkClick UIWebView::_followLink(const WebPageLink& link) {
    if (isScriptURL(link.href)) {
        LOG_WARNING("UIWebView: the script link \"{}\" is not followed", link.text);
        return UIWebViewLinkClick::Refused;
    }
    // A relative href resolves against the shown page's URL; before any page has loaded it must be
    // absolute.
    const auto url =
        request_ ? NSURL::URLWithString(link.href, request_->URL) : NSURL::URLWithString(link.href);
    if (!url) {
        LOG_WARNING("UIWebView: the link \"{}\" has no valid URL: {}", link.text, link.href);
        return UIWebViewLinkClick::Refused;
    }
    const NSURLRequest request{*url};
    if (!_shouldStart(request, UIWebViewNavigationType::LinkClicked)) {
        return UIWebViewLinkClick::Refused;
    }
    _loadAllowed(request);
    // Started is returned even for a jump within the shown page, where _loadAllowed loads nothing.
    return UIWebViewLinkClick::Started;
}

void UIWebView::_handleTap(UITapGestureRecognizer* recognizer) {
    // The tap point is taken in the document view's coordinates, where the page's links are laid
    // out.
    if (const auto link = page().linkAtPoint(recognizer->locationInView(document_.get()))) {
        _followLink(*link);
    }
}

bool UIWebView::requestNavigation(const NSURLRequest& request, UIWebViewNavigationType type) {
    // Script URLs are refused before the delegate is asked.
    if (isScriptURL(request.URL.absoluteString()) || !_shouldStart(request, type)) {
        return false;
    }
    _loadAllowed(request);
    return true;
}

void UIWebView::_layoutPage() {
    scrollView_->setFrame(bounds());
    document_->layoutPageInWidth(bounds().size.width);
    // The content size follows the document view's frame, which layoutPageInWidth has just set to
    // the width and page height.
    scrollView_->setContentSize(document_->frame().size);
}

void UIWebView::layoutSubviews() {
    UIView::layoutSubviews();
    _layoutPage();
}

void UIWebView::didMoveToWindow() {
    UIView::didMoveToWindow();
    // The tap recognizer is created only once, the first time the view is in a window, and is kept
    // after it leaves.
    if (tapRecognizer_ || !window()) {
        return;
    }
    tapRecognizer_ =
        std::make_shared<UITapGestureRecognizer>(sharedAs<UIWebView>(), &UIWebView::_handleTap);
    document_->addGestureRecognizer(tapRecognizer_);
}

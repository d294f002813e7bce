#pragma once

#include "platform/foundation/NSError.h"
#include "platform/ui/NSURLRequest.h"

class UIWebView;

enum class UIWebViewNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};

// What a web view asks before each navigation and tells about loading. Every method is
// optional: the defaults allow every navigation.
class UIWebViewDelegate {
  public:
    virtual ~UIWebViewDelegate() = default;

    virtual bool shouldStartLoadWithRequest(UIWebView& /*webView*/, const NSURLRequest& /*request*/,
                                            UIWebViewNavigationType /*navigationType*/) {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView& /*webView*/) {}
    virtual void webViewDidFinishLoad(UIWebView& /*webView*/) {}
    virtual void didFailLoadWithError(UIWebView& /*webView*/, const NSError& /*error*/) {}
};

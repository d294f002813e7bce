#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Helpers/QVLatestLoad.h"
#include "platform/promise/Promise.h"
#include "platform/ui/UIWebViewDelegate.h"
#include "shared/Helpers/QVAnalyticsNames.h"

class QVLoadingView;
class UIColor;
class UIWebView;

inline constexpr const char* QVHTMLContentErrorDomain = "LumoraApp.htmlContent.errorDomain";
enum class QVHTMLContentError : long {
    MissingTemplate = 1,
    MissingStyleSheet = 2,
};

// A page of service text shown in a web view: the content, made HTML by the page, is merged into
// a template of the bundle with the app's style sheet and named values, each time the page
// appears. Tapped links leave the app for http, https and mailto only.
class QVHTMLContentViewController : public QVBaseViewController, public UIWebViewDelegate {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The page: its template in the bundle (without ".html"), its content as an HTML fragment,
    // the analytics error it reports when that fails (0 reports nothing).
    virtual std::string templateName() const { return {}; }
    virtual Promise<std::string> dataPromise();
    virtual QVAnalyticsErrorMessage errorMessage() const;

    // Fulfilled once the merged page is in the web view; rejected with the content's error, or
    // when the template or the style sheet is missing from the bundle. Only the latest load
    // fills the web view.
    Promise<void> loadData();

    // The template with the content, the style sheet and the named values in place, in that order
    // (so placeholders inside the content and the style sheet are filled too).
    static Promise<std::string> pageWithContent(
        const std::string& templateName, const std::string& content,
        const std::map<std::string, std::string>& substitutions);
    static std::string stringFromColor(const std::shared_ptr<UIColor>& color);

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;

    std::shared_ptr<UIWebView> webView;
    std::map<std::string, std::string> stringSubstitutionDict;

  private:
    void _buildSubstitutions();

    std::shared_ptr<QVLoadingView> loadingView_;
    QVLatestLoad latest_;
};

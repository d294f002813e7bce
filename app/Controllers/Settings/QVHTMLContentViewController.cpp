/*
 * Shows a page built from a bundled HTML template in a full-screen web view. viewDidLoad builds
 * the web view and the placeholder values, and each appearance starts a loading overlay whose
 * loader is loadData. loadData takes content from dataPromise, fills the template and stylesheet
 * through pageWithContent, and hands the page to the web view only while it is the latest load.
 * Link taps are sent to the system, and analytics-marked navigations are reported.
 */
#include "app/Controllers/Settings/QVHTMLContentViewController.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVLoadingView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/HTMLSanitizer.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIWebView.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Helpers/QVVersionHelper.h"

namespace {

// Reads the whole resource as bytes. It gives nullopt when the bundle has no such resource or the
// file cannot be opened.
std::optional<std::string> bundleText(const std::string& name, const std::string& type) {
    const auto path = NSBundle::mainBundle()->pathForResource(name, type);
    if (!path) {
        return std::nullopt;
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// Logs the missing resource and returns an error in this screen's domain, with the code given and
// a readable description.
NSError missingResource(QVHTMLContentError code, const std::string& name) {
    LOG_ERROR("The page's resource {} is missing from the bundle", name);
    return NSError::errorWithDomain(
        QVHTMLContentErrorDomain, static_cast<long>(code),
        {{NSError::NSLocalizedDescriptionKey, "The page's resource " + name + " is missing."}});
}

constexpr const char* kAnalyticsPathComponent = "pelagoanalytics:";
// The base page reports no error message.
constexpr auto kNoErrorMessage = static_cast<QVAnalyticsErrorMessage>(0);

}  // namespace

void QVHTMLContentViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    webView = std::make_shared<UIWebView>(view()->bounds());
    webView->accessibilityIdentifier = "webView";
    // Autoresizing is off, so only the zero-margin constraints below size the web view.
    webView->translatesAutoresizingMaskIntoConstraints = false;
    webView->delegate = std::weak_ptr<UIWebViewDelegate>(sharedAs<QVHTMLContentViewController>());
    view()->addSubview(webView);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", webView}};
    view()->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|-(0)-[view]-(0)-|", NSLayoutFormatOptionsNone, {}, views));
    view()->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(0)-[view]-(0)-|", NSLayoutFormatOptionsNone, {}, views));
    view()->setBackgroundColor(QVStyleHelper::blackColor());
    webView->setBackgroundColor(QVStyleHelper::blackColor());
    // The placeholder values are built once here; each loadData copies them when it starts.
    _buildSubstitutions();
}

void QVHTMLContentViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    // One overlay per page: the previous appearance's goes with its load.
    if (loadingView_) {
        loadingView_->removeFromSuperview();
    }
    // If the controller has gone, the overlay's loader yields a fulfilled promise instead of
    // calling loadData.
    loadingView_ = QVLoadingView::initWithSuperview(
        *view(), 0, false, true,
        weaklyOr(
            sharedAs<QVHTMLContentViewController>(), [] { return Promise<void>::fulfilled(); },
            &QVHTMLContentViewController::loadData));
    loadingView_->startLoadingWithLoadAnimation(true, false);
    // The overlay is brought above the web view that was added in viewDidLoad.
    view()->bringSubviewToFront(loadingView_.get());
}

Promise<std::string> QVHTMLContentViewController::dataPromise() {
    // As written here this always rejects with MissingTemplate, so loadData goes straight to its
    // error handler and the web view is not touched.
    return Promise<std::string>::rejected(NSError::errorWithDomain(
        QVHTMLContentErrorDomain, static_cast<long>(QVHTMLContentError::MissingTemplate), {}));
}

QVAnalyticsErrorMessage QVHTMLContentViewController::errorMessage() const {
    // With this value, a failed load sends no error page view.
    return kNoErrorMessage;
}

Promise<void> QVHTMLContentViewController::loadData() {
    latest_.start();
    const auto self = sharedAs<QVHTMLContentViewController>();
    // The template name, the placeholder values and the error message are copied before the chain
    // starts, so building the page does not read the controller.
    const std::string name = templateName();
    const auto substitutions = stringSubstitutionDict;
    const auto message = errorMessage();
    return dataPromise()
        .then([name, substitutions](const std::string& content) {
            return pageWithContent(name, content, substitutions);
        })
        // A later appearance's load owns the web view then.
        .then(latest_.continuation(weakly(
            self,
            [](QVHTMLContentViewController& screen, const std::string& page) {
                if (screen.webView) {
                    screen.webView->loadHTMLString(page, NSBundle::mainBundle()->bundleURL());
                }
            })))
        .catchError([message](const NSError&) {
            if (message != kNoErrorMessage) {
                QVAnalyticsHelper::sendPageViewForErrorMessage(message);
            }
        });
}

Promise<std::string> QVHTMLContentViewController::pageWithContent(
    const std::string& templateName, const std::string& content,
    const std::map<std::string, std::string>& substitutions) {
    auto page = bundleText(templateName, "html");
    // A missing template and an empty template name are rejected the same way.
    if (templateName.empty() || !page) {
        return Promise<std::string>::rejected(
            missingResource(QVHTMLContentError::MissingTemplate, templateName + ".html"));
    }
    const auto styles = bundleText("styles", "css");
    if (!styles) {
        return Promise<std::string>::rejected(
            missingResource(QVHTMLContentError::MissingStyleSheet, "styles.css"));
    }
    // Content and styles go in before the placeholder loop. Placeholders such as {{colors.red}}
    // inside the content or the stylesheet are therefore filled as well.
    replaceAll(*page, "{{content}}", content);
    replaceAll(*page, "{{styles}}", "<style>" + *styles + "</style>");
    for (const auto& [key, value] : substitutions) {
        replaceAll(*page, "{{" + key + "}}", value);
    }
    return Promise<std::string>::fulfilled(*page);
}

std::string QVHTMLContentViewController::stringFromColor(const std::shared_ptr<UIColor>& color) {
    CGFloat red = 0, green = 0, blue = 0, alpha = 0;
    // A null colour, or one whose components cannot be read, gives black.
    if (!color || !color->getRed(&red, &green, &blue, &alpha)) {
        return "rgb(0, 0, 0)";
    }
    const auto component = [](CGFloat value) {
        // Each component is scaled to 0–255 and truncated; for example, 0.5 gives 127.5 and
        // becomes 127.
        return std::to_string(static_cast<long>(std::trunc(value * 255)));
    };
    return "rgb(" + component(red) + ", " + component(green) + ", " + component(blue) + ")";
}

bool QVHTMLContentViewController::shouldStartLoadWithRequest(
    UIWebView& /*webView*/, const NSURLRequest& request, UIWebViewNavigationType navigationType) {
    const NSURL& url = request.URL;
    // Loads the page makes itself are always allowed. When the next-to-last path component is the
    // analytics marker, the last one, with "?" added, is sent as the FAQ title.
    if (navigationType == UIWebViewNavigationType::Other) {
        const auto components = url.pathComponents();
        if (components.size() >= 2 &&
            components[components.size() - 2] == kAnalyticsPathComponent) {
            QVAnalyticsHelper::sendAction(QVAnalyticsAction::FaqSelected,
                                          {{"faq-title", components.back() + "?"}});
        }
        return true;
    }
    // Navigation types other than Other and LinkClicked load in the web view as usual.
    if (navigationType != UIWebViewNavigationType::LinkClicked) {
        return true;
    }
    // A tapped link opens through the application only if its scheme is allowed and the system can
    // open it; otherwise it is logged. In both cases the web view itself never follows the link.
    auto& application = UIApplication::sharedApplication();
    if (HTMLSanitizer::isAllowedLinkScheme(url.scheme().value_or("")) &&
        application.canOpenURL(url)) {
        application.openURL(url);
    } else {
        LOG_WARNING("A page link to {} was refused", url.absoluteString());
    }
    return false;
}

void QVHTMLContentViewController::_buildSubstitutions() {
    // Each key fills the template placeholder {{key}}.
    stringSubstitutionDict = {
        {"idiomClass", QVVersionHelper::platformIdentifier()},
        {"colors.white", stringFromColor(QVStyleHelper::whiteColor())},
        {"colors.red", stringFromColor(QVStyleHelper::pinkRedColor())},
        {"colors.grey", stringFromColor(QVStyleHelper::faqGreyColor())},
        {"colors.black", stringFromColor(QVStyleHelper::blackColor())},
        {"colors.grey.bkg", stringFromColor(QVStyleHelper::faqBackgroundColor())},
        {"fonts.regular", "\"Gilroy-Medium\""},
        {"titles.privacy", NSLocalizedString("QVSettings.PrivacyPolicy.ContentTitle")},
    };
}

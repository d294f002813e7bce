#include "app/Controllers/Dashboard/QVDashboardViewController.h"

#include "app/Controllers/Base/QVPlaceholderTitle.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Log.h"

namespace {
constexpr const char* kTitle = "Home";
}

QVDashboardViewController::QVDashboardViewController(bool animateOnDisplay)
    : animateOnDisplay_(animateOnDisplay) {}

void QVDashboardViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    titleLabel_ = QVAddPlaceholderTitle(*view(), kTitle, "dashboardTitle");
}

bool QVDashboardViewController::canHandleDeepLink(
    const std::shared_ptr<QVDeepLink>& deepLink) const {
    return deepLink && deepLink->isValid();
}

void QVDashboardViewController::handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) {
    LOG_INFO("Home screen opens {}", deepLink->description());
    std::string status = "Link: " + QVDeepLink::nameForLinkType(deepLink->linkType);
    if (deepLink->userInfo.is_object()) {
        for (const auto& [key, value] : deepLink->userInfo.items()) {
            status += " " + (value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    _showStatus(status);
}

void QVDashboardViewController::presentBrowseScreenWithActiveSlug(const std::string& slug) {
    LOG_INFO("Home screen opens browsing at {}", slug);
    _showStatus("Browse: " + slug);
}

void QVDashboardViewController::_showStatus(const std::string& status) {
    view();
    titleLabel_->setAttributedText(
        QVStyleHelper::applyTextStyle(16, std::string(kTitle) + "\n" + status));
}

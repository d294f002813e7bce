#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Helpers/QVDeepLinkHandling.h"

class UILabel;

// The home screen. For now a titled screen that shows the last deep link or browse request it was
// given, so routing can be followed on screen.
class QVDashboardViewController : public QVBaseViewController, public QVDeepLinkHandling {
  public:
    explicit QVDashboardViewController(bool animateOnDisplay);

    bool animateOnDisplay() const { return animateOnDisplay_; }

    void viewDidLoad() override;

    bool canHandleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) const override;
    void handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) override;
    // Opens browsing at the genre `slug`.
    void presentBrowseScreenWithActiveSlug(const std::string& slug);

  private:
    void _showStatus(const std::string& status);

    bool animateOnDisplay_;
    std::shared_ptr<UILabel> titleLabel_;
};

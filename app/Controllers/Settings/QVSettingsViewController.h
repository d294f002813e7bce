#pragma once

#include <functional>
#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/DataSources/QVSettingsSelectionDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"

class QVAlertViewController;
class QVLoadingView;
class QVPlaceHolderImageView;
class QVSettingsDataSource;
class UIButton;
class UILabel;
class UITableView;

// The signed-in viewer's photo and name, the settings table and the app's version. A phone shows
// it in the settings stack, a pad in an action sheet; its pages open pushed or presented.
class QVSettingsViewController : public QVBaseViewController, public QVSettingsSelectionDelegate {
  public:
    QVSettingsViewController();
    ~QVSettingsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didSelectEditProfile() override;
    void didSelectLogOut() override;
    void didSelectPrivacyPolicy() override;
    void didSelectHelp() override;

    void close(UIButton* sender);

    std::weak_ptr<UITableView> tableView;
    std::weak_ptr<QVPlaceHolderImageView> userImageView;
    std::weak_ptr<UILabel> usernameLabel;
    std::weak_ptr<UIButton> closeButton;
    std::weak_ptr<UILabel> versionLabel;

    std::shared_ptr<QVSettingsDataSource> dataSource;
    std::shared_ptr<QVLoadingView> loadingView;
    std::shared_ptr<QVAlertViewController> currentAlert;

    // "QVSettings.AppVersion" with its "%@" replaced by the version; a text without one is shown
    // as it is.
    static std::string versionText(const std::string& format, const std::string& version);

  private:
    void _displayUserDetails();
    void _userProfileDidChange();
    // `shown` runs once the page is on screen.
    void _showPage(const std::shared_ptr<UIViewController>& page,
                   std::function<void()> shown = nullptr);
    void _logOut();
    bool _alertIsShown() const;

    NSNotificationCenter::Observation profileObservation_;
};

/*
 * Runs the settings screen. It shows the session's user photo and name and the app version, lets
 * the table's data source report taps back through the selection delegate, and opens each page
 * inside a fresh container. A profile-change notification causes the profile to be fetched again
 * before the header is redrawn. Log out asks through an alert kept in currentAlert. It then locks
 * touches while a loading view waits on the account logout, and closes the screen whatever the
 * outcome.
 */
#include "app/Controllers/Settings/QVSettingsViewController.h"

#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Profile/QVEditProfileViewController.h"
#include "app/Controllers/Settings/QVHelpViewController.h"
#include "app/Controllers/Settings/QVPrivacyPolicyViewController.h"
#include "app/Controllers/Settings/QVSettingsContainerViewController.h"
#include "app/DataSources/QVSettingsDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/QVLoadingView.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Helpers/QVVersionHelper.h"
#include "shared/SessionManagers/QVSessionState.h"

QVSettingsViewController::QVSettingsViewController() = default;

// The alert is added through the window helper, not to this screen, so it is removed from there
// explicitly when the screen goes.
QVSettingsViewController::~QVSettingsViewController() {
    if (currentAlert) {
        QVWindowHelper::sharedInstance()->removeViewController(currentAlert.get(), false);
    }
}

void QVSettingsViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    const auto self = sharedAs<QVSettingsViewController>();
    const auto table = tableView.lock();
    dataSource = std::make_shared<QVSettingsDataSource>();
    // The data source holds this screen only weakly, which avoids a cycle with the dataSource
    // field that holds it.
    dataSource->selectionDelegate = std::weak_ptr<QVSettingsSelectionDelegate>(self);
    if (table) {
        dataSource->registerWithTableView(*table);
        table->setDataSource(dataSource);
        table->setDelegate(dataSource);
        table->setBackgroundColor(QVStyleHelper::blackColor());
        table->setTableFooterView(std::make_shared<UIView>());
    }
    view()->setBackgroundColor(QVStyleHelper::blackColor());
    // Each profile change fetches the profile again and redraws the header. The observation handle
    // is kept in a member for as long as the screen lives.
    profileObservation_ = NSNotificationCenter::defaultCenter().observe(
        kQVUserProfileDidChange, nullptr,
        weakly(self, [](QVSettingsViewController& screen, const NSNotification&) {
            screen._userProfileDidChange();
        }));
    _displayUserDetails();
    if (const auto label = versionLabel.lock()) {
        label->setBackgroundColor(QVStyleHelper::blackColor());
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Badge, versionText(NSLocalizedString("QVSettings.AppVersion"),
                                            QVVersionHelper::currentVersionNumber().value_or(""))));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Settings, nullptr);
}

void QVSettingsViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
}

std::string QVSettingsViewController::versionText(const std::string& format,
                                                  const std::string& version) {
    std::string text = format;
    // Only the first "%@" is replaced. For example, "App %@ build" with "x" gives "App x build",
    // and a format with two keeps the second as written.
    if (const auto at = text.find("%@"); at != std::string::npos) {
        text.replace(at, 2, version);
    }
    return text;
}

void QVSettingsViewController::_displayUserDetails() {
    const auto profile = QVSessionState::sharedState()->currentUserProfile;
    if (const auto label = usernameLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Title, profile ? profile->fullName() : std::string()));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    const auto image = userImageView.lock();
    // Without a photo URL, the placeholder image set by the nib stays.
    if (image && profile && profile->photoUrl) {
        // Round at the nib's size, which the first layout gives.
        view()->layoutIfNeeded();
        // Half the width turns a square view into a circle. For example, the nib's 84-point image
        // gets a radius of 42.
        image->layer()->cornerRadius = image->frame().size.width / 2;
        image->setClipsToBounds(true);
        image->loadImageWithURL(profile->photoUrl);
    }
}

void QVSettingsViewController::_userProfileDidChange() {
    // The resolved profile is ignored. The header is redrawn from the session state once the fetch
    // settles successfully.
    QVSessionState::sharedState()->retrieveUserProfile().then(
        weakly(sharedAs<QVSettingsViewController>(),
               [](QVSettingsViewController& screen, const std::shared_ptr<QVUserProfile>&) {
                   screen._displayUserDetails();
               }));
}

void QVSettingsViewController::didSelectEditProfile() {
    _showPage(std::make_shared<QVEditProfileViewController>());
}

void QVSettingsViewController::didSelectHelp() {
    _showPage(std::make_shared<QVHelpViewController>(),
              [] { QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Help, nullptr); });
}

void QVSettingsViewController::didSelectPrivacyPolicy() {
    _showPage(std::make_shared<QVPrivacyPolicyViewController>());
}

void QVSettingsViewController::_showPage(const std::shared_ptr<UIViewController>& page,
                                         std::function<void()> shown) {
    const auto container = std::make_shared<QVSettingsContainerViewController>(page);
    container->onFirstAppearance = std::move(shown);
    // Presented on a pad and pushed on a phone, matching the container's back action. A phone with
    // no navigation controller opens nothing.
    if (isPad()) {
        presentViewController(container, true);
    } else if (const auto navigation = navigationController()) {
        navigation->pushViewController(container, true);
    }
}

bool QVSettingsViewController::_alertIsShown() const {
    if (!currentAlert) {
        return false;
    }
    // currentAlert stays set after the alert closes, so being set is not enough. The alert counts
    // as shown only while it is the root view controller of one of the helper's windows.
    for (const auto& window : QVWindowHelper::sharedInstance()->windows()) {
        if (window->rootViewController() == currentAlert) {
            return true;
        }
    }
    return false;
}

void QVSettingsViewController::didSelectLogOut() {
    // A second tap while the question is up asks nothing more.
    if (_alertIsShown()) {
        return;
    }
    currentAlert = std::make_shared<QVAlertViewController>(
        NSLocalizedString("QVSettings.LogOut.Title"),
        NSLocalizedString("QVSettings.LogOut.PrimaryButton"),
        NSLocalizedString("QVSettings.LogOut.SecondaryButton"),
        weakly(sharedAs<QVSettingsViewController>(),
               [](QVSettingsViewController& screen) { screen._logOut(); }));
    QVWindowHelper::sharedInstance()->addAlertViewController(currentAlert, true);
}

void QVSettingsViewController::_logOut() {
    // Touches stay off from here until the logout settles, so nothing else can be tapped partway
    // through.
    UIApplication::sharedApplication().beginIgnoringInteractionEvents();
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::LogoutSelected, nullptr);
    const auto self = sharedAs<QVSettingsViewController>();
    // The loading view is placed from the table's top, or from 0 when there is no table.
    const CGFloat top = tableView.expired() ? 0 : tableView.lock()->frame().origin.y;
    loadingView =
        QVLoadingView::initWithSuperview(*view(), top, false, true, [self = std::weak_ptr(self)] {
            // The touch lock ends however the logout settles, even when the screen is gone by then.
            return QVAccountDataManager::logOut()
                .catchError([](const NSError& error) {
                    // A server failure is logged and swallowed, so the finally step still closes
                    // the screen.
                    LOG_WARNING("The server's logout failed ({}); signed out here only",
                                error.localizedDescription());
                })
                .finally([self] {
                    UIApplication::sharedApplication().endIgnoringInteractionEvents();
                    if (const auto screen = self.lock()) {
                        if (screen->loadingView) {
                            screen->loadingView->stopAnimation();
                        }
                        // Closing goes through QVSheetOrStack, the same as the close button.
                        screen->close(nullptr);
                    }
                })
                .then([](const std::shared_ptr<IdentityResponse>&) {});
        });
    loadingView->startLoadingWithLoadAnimation(true, false);
}

void QVSettingsViewController::close(UIButton* /*sender*/) {
    QVSheetOrStack::close(*this);
}

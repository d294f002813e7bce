/*
 * Puts the identity service's profile screen set into a plug-in view that fills the screen. When
 * that view reports its "hide" event, the controller announces the possible profile change and
 * leaves the screen.
 */
#include "app/Controllers/Profile/QVEditProfileViewController.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/identity/IdentityPluginView.h"
#include "platform/ui/UINavigationController.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

void QVEditProfileViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // The plug-in view starts at the view's bounds, and the flexible width and height mask keeps
    // it filling the view as the view resizes.
    const auto pluginView = std::make_shared<IdentityPluginView>(view()->bounds());
    pluginView->accessibilityIdentifier = "pluginView";
    // The delegate is a weak reference, so the plug-in view never keeps this controller alive.
    pluginView->delegate =
        std::weak_ptr<IdentityPluginViewDelegate>(sharedAs<QVEditProfileViewController>());
    pluginView->loadPlugin(IdentityPlugin::kScreenSetPlugin, {{"screenSet", kScreenSet}});
    pluginView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    view()->addSubview(pluginView);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::EditProfile, nullptr);
}

std::string QVEditProfileViewController::title() const {
    return NSLocalizedString("QVSettings.EditProfile.Title");
}

void QVEditProfileViewController::pluginViewDidFireEvent(IdentityPluginView& /*pluginView*/,
                                                         const nlohmann::json& event) {
    // Events that are not objects, or have no eventName (read as ""), are ignored; only "hide" has
    // an effect.
    if (!event.is_object() || event.value("eventName", "") != "hide") {
        return;
    }
    // Held while it leaves.
    const auto self = sharedAs<QVEditProfileViewController>();
    // The notification is posted before the screen goes away.
    NSNotificationCenter::defaultCenter().postNotificationName(kQVUserProfileDidChange);
    // On a pad the screen is dismissed. Elsewhere it is popped from its navigation stack, and
    // without a navigation controller it stays.
    if (isPad()) {
        dismissViewControllerAnimated(true);
    } else if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void QVEditProfileViewController::pluginViewDidFailWithError(IdentityPluginView& /*pluginView*/,
                                                             const NSError& error) {
    LOG_WARNING("The profile editor could not be loaded: {}", error.localizedDescription());
}

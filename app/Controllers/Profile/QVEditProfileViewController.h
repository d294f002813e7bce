#pragma once

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/identity/IdentityPluginViewDelegate.h"

// Posted (object nil) when the profile may have changed; the settings screen reads it again.
inline constexpr const char* kQVUserProfileDidChange = "kQVUserProfileDidChange";

// The profile editor: the identity service's "qv-ProfileUpdate" screen set in the library's
// plug-in view, filling the screen. When the pages close it announces the change and leaves.
class QVEditProfileViewController : public QVBaseViewController, public IdentityPluginViewDelegate {
  public:
    static constexpr const char* kScreenSet = "qv-ProfileUpdate";

    void viewDidLoad() override;
    std::string title() const override;

    void pluginViewDidFireEvent(IdentityPluginView& pluginView,
                                const nlohmann::json& event) override;
    // The pages stay as they are; the viewer leaves with the container's back button.
    void pluginViewDidFailWithError(IdentityPluginView& pluginView, const NSError& error) override;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

class QVRegistrationViewController;
class QVUserProfile;
enum class QVRegistrationFieldTag : long;
class UILabel;

// Completes an account that a sign-in left incomplete: the registration form, embedded in
// finalising mode, with the rows the service already knows collapsed. Errors show in the form's
// own banner.
class QVLoginCompleteAccountViewController : public QVBasePreloginViewController {
  public:
    // A null profile completes an empty one; the profile asks for no password.
    QVLoginCompleteAccountViewController(std::string registrationToken,
                                         std::shared_ptr<QVUserProfile> incompleteUserProfile);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    void baseButtonAction() override { finaliseAccount(); }
    void finaliseAccount();

    // The rows the form collapses for the profile.
    std::vector<QVRegistrationFieldTag> fieldsToCollapse() const;

    const std::string registrationToken;
    const std::shared_ptr<QVUserProfile> incompleteUserProfile;
    std::shared_ptr<QVRegistrationViewController> registrationVc;

    // Outlets, connected by the nib.
    std::weak_ptr<UILabel> completeAccountTitleLabel;
    std::weak_ptr<UIView> registrationTopDividerView;
    std::weak_ptr<UIView> registrationContainer;
};

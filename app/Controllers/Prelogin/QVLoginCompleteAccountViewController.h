#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

class QVUserProfile;

// Completes an account that a social sign-in left incomplete. For now its card, with what the
// sign-in handed over.
class QVLoginCompleteAccountViewController : public QVBasePreloginViewController {
  public:
    QVLoginCompleteAccountViewController(std::string registrationToken,
                                         std::shared_ptr<QVUserProfile> incompleteUserProfile)
        : registrationToken(std::move(registrationToken)),
          incompleteUserProfile(std::move(incompleteUserProfile)) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;

    const std::string registrationToken;
    const std::shared_ptr<QVUserProfile> incompleteUserProfile;
};

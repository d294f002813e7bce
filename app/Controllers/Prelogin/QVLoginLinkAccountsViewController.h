#pragma once

#include <string>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

// Links a social sign-in to the existing account of its e-mail address. For now its card, with
// what the sign-in handed over.
class QVLoginLinkAccountsViewController : public QVBasePreloginViewController {
  public:
    QVLoginLinkAccountsViewController(std::string existingLoginID, std::string registrationToken)
        : existingLoginID(std::move(existingLoginID)),
          registrationToken(std::move(registrationToken)) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;

    const std::string existingLoginID;
    const std::string registrationToken;
};

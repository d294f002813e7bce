#pragma once

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

// The e-mail registration form. For now its card: the log-in link and a sign-up button that
// waits for the form.
class QVRegistrationViewController : public QVBasePreloginViewController {
  public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    bool hasOwnAnimation() const override { return true; }
};

#pragma once

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

// The forgot-password step. For now its card and a reset button that waits for the form.
class QVForgotPasswordViewController : public QVBasePreloginViewController {
  public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
};

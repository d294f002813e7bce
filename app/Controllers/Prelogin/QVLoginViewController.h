#pragma once

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

// The e-mail log-in step. For now its card: the forgot-password link and a log-in button that
// waits for the form.
class QVLoginViewController : public QVBasePreloginViewController {
  public:
    explicit QVLoginViewController(bool animateSelf) : animateSelf_(animateSelf) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool hasOwnAnimation() const override { return animateSelf_; }
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;

  private:
    bool animateSelf_;
};

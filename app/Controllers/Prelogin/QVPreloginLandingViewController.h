#pragma once

#include "app/Controllers/Prelogin/QVPreloginMethodChoiceViewController.h"

// Sign up: with the social network in one step, or with an e-mail address on the registration
// form. Its card links to the log-in landing.
class QVPreloginLandingViewController : public QVPreloginMethodChoiceViewController {
  public:
    void viewDidLoad() override;
    void facebookButtonAction() override { navigateToFacebookRegistration(); }

  protected:
    Texts texts() const override;
    QVAnalyticsPage pageView() const override {
        return QVAnalyticsPage::PreloginRegistrationLanding;
    }
    void navigateToEmailStep() override;
};

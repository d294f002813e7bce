#pragma once

#include "app/Controllers/Prelogin/QVPreloginMethodChoiceViewController.h"

// Log in: with the social network or with an e-mail address. Its card links to the
// forgot-password step; a failure notice opens its banner.
class QVLoginMethodViewController : public QVPreloginMethodChoiceViewController {
  public:
    void viewDidLoad() override;
    // Closes the banner, then signs in with the social network.
    void facebookButtonAction() override;

  protected:
    Texts texts() const override;
    QVAnalyticsPage pageView() const override { return QVAnalyticsPage::PreloginLoginLanding; }
    void navigateToEmailStep() override;
    std::optional<std::string> initialErrorText() const override { return std::nullopt; }
    void backgroundTapped() override { _hideError(); }

  private:
    // Opens the banner with the general error, the row moved down below it.
    void _showError();

    NSNotificationCenter::Observation failureObservation_;
};

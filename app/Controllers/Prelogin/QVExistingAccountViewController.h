#pragma once

#include <memory>
#include <vector>

#include "app/Controllers/Prelogin/QVPreloginMethodChoiceViewController.h"

// An e-mail registration found the address in use: log in instead, with the social network or
// with the e-mail address. Its card links to the forgot-password step.
class QVExistingAccountViewController : public QVPreloginMethodChoiceViewController {
  public:
    void viewDidLoad() override;
    void facebookButtonAction() override { navigateToFacebookLogin(); }
    QVPreloginFooterType footerType() const override {
        return QVPreloginFooterType::ForgotPassword;
    }

    // Vertical spaces halved on small screens.
    std::vector<std::shared_ptr<NSLayoutConstraint>> layoutHeightConstraints;

  protected:
    Texts texts() const override;
    QVAnalyticsPage pageView() const override { return QVAnalyticsPage::PreloginLoginExisting; }
    void navigateToEmailStep() override;
    // The block's frame height, read once the view and the block are laid out.
    CGFloat blockHeight() override;
};

#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

class UILabel;

// Tells the viewer the reset mail went to their address; its button leads back to the log-in
// landing on a fresh stack, and there is no way back.
class QVPasswordResetViewController : public QVBasePreloginViewController {
  public:
    explicit QVPasswordResetViewController(std::string email) : emailAddress(std::move(email)) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool hidesBackButton() const override { return true; }
    void baseButtonAction() override;

    const std::string emailAddress;

    // Outlets, connected by the nib.
    std::weak_ptr<UILabel> noWorriesLabel;
    std::weak_ptr<UILabel> emailSentLabel;
    std::weak_ptr<UILabel> emailAddressLabel;
    std::weak_ptr<UILabel> passwordResetDescriptionLabel;
};

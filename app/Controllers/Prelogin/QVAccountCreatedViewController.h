#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"

class NSLayoutConstraint;
class UIImageView;
class UILabel;

// The confirmation that ends a registration; its button opens the home screen. There is no way
// back to the form.
class QVAccountCreatedViewController : public QVBasePreloginViewController {
  public:
    QVAccountCreatedViewController(std::string name, bool isViaFacebook, bool isVerified)
        : name(std::move(name)), isFacebookRegistration(isViaFacebook), isVerified(isVerified) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool hidesBackButton() const override { return true; }
    void baseButtonAction() override;

    const std::string name;
    const bool isFacebookRegistration;
    const bool isVerified;

    // Outlets, connected by the nib.
    std::weak_ptr<UIImageView> accountCreatedImageView;
    std::weak_ptr<UILabel> nameLabel;
    std::weak_ptr<UILabel> emailVerificationDescriptionLabel;
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacingConstraints;
};

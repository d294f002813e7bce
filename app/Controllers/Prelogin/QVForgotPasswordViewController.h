#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVPreloginBannerStep.h"
#include "app/Views/Prelogin/QVPreloginFieldDelegate.h"

class NSLayoutConstraint;
class QVPreloginField;
class QVUserLogin;
class UIButton;
class UILabel;

// The forgot-password step: one e-mail row that asks the identity service for a password-reset
// mail, and the social sign-in for viewers who signed up that way.
class QVForgotPasswordViewController : public QVPreloginBannerStep, public QVPreloginFieldDelegate {
  public:
    ~QVForgotPasswordViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    void baseButtonAction() override { performPasswordReset(); }

    void performPasswordReset();
    // Shows the banner when the e-mail is not an address and answers NO.
    bool validateEmail();

    void didChangeValueForField(UITextField& textField, const std::string& newValue) override;

    std::shared_ptr<QVUserLogin> userLogin;

    // Outlets, connected by the nib.
    std::weak_ptr<QVPreloginField> emailFieldView;
    std::weak_ptr<NSLayoutConstraint> emailAddressFieldHeightConstraint;
    std::weak_ptr<UIView> emailAddressDividerView;
    std::weak_ptr<UILabel> forgotPasswordTitle;
    std::weak_ptr<UILabel> forgotPasswordDescription;
    std::weak_ptr<UILabel> facebookLoginLabel;
    std::weak_ptr<UIButton> facebookLoginButton;

  protected:
    std::vector<std::shared_ptr<UITextField>> editedFields() const override;

  private:
    void _checkFieldsAndIgnoreField();
    // The row's text without the white space around it: what is checked and what is sent.
    std::string _typedEmail() const;

    std::vector<NSNotificationCenter::Observation> observations_;
};

/*
 * Declares the link-accounts step. Its login ID and registration token are fixed at construction,
 * and as the password row's delegate it receives every edit. Outlets are weak references, except
 * the spacing constraints, which it holds strongly.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVPreloginBannerStep.h"
#include "app/Views/Prelogin/QVPreloginFieldDelegate.h"

class NSLayoutConstraint;
class QVPreloginField;
class UILabel;

// Links a social sign-in to the existing account of its e-mail address: the viewer types that
// account's password.
class QVLoginLinkAccountsViewController : public QVPreloginBannerStep,
                                          public QVPreloginFieldDelegate {
  public:
    // Both strings are moved in and stay const for the controller's life.
    QVLoginLinkAccountsViewController(std::string existingLoginID, std::string registrationToken)
        : existingLoginID(std::move(existingLoginID)),
          registrationToken(std::move(registrationToken)) {}
    // Defined out of line in the source file.
    ~QVLoginLinkAccountsViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // This query overload always answers false. The using-declaration keeps the base class's other
    // enableButton overload visible, because this override would otherwise hide it.
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    void baseButtonAction() override { linkAccounts(); }

    void linkAccounts();
    void didChangeValueForField(UITextField& textField, const std::string& newValue) override;

    const std::string existingLoginID;
    const std::string registrationToken;

    // Outlets, connected by the nib.
    std::weak_ptr<QVPreloginField> passwordFieldView;
    std::weak_ptr<NSLayoutConstraint> passwordFieldHeightConstraint;
    // Held strongly; on small screens viewDidLoad divides each constant.
    std::vector<std::shared_ptr<NSLayoutConstraint>> layoutVerticalSpacingConstraints;
    std::weak_ptr<UIView> passwordFieldTopDividerView;
    std::weak_ptr<UILabel> linkAccountsTitleLabel;
    std::weak_ptr<UILabel> linkAccountsDescriptionLabel;
    std::weak_ptr<UILabel> forgotPasswordLabel;
    std::weak_ptr<UIView> forgotPasswordTouchArea;

  protected:
    // Hands the base class the password text field, or a single null entry.
    std::vector<std::shared_ptr<UITextField>> editedFields() const override;

  private:
    // Tap target for the forgot-password area; does nothing when there is no prelogin navigation
    // controller.
    void _openForgotPassword();
};
